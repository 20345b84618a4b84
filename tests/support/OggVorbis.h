#pragma once
// A short sound in Ogg Vorbis, encoded here, for tests that need an .ogg file (none is generated
// with the sample content).
#include <string>

namespace TestSupport {

// `seconds` of a sine tone at `hz`, mono, 44.1 kHz, as the bytes of an .ogg file.
std::string OggVorbisTone(float seconds, float hz);

}  // namespace TestSupport
