/*
 * Encodes a mono sine tone to Ogg Vorbis in memory with libvorbisenc and libogg. Samples go from
 * the analysis buffer through blocks and packets into one logical stream, whose pages are appended
 * to the returned string. The header packets go out before the audio, and the codec objects are
 * cleared in the reverse order of their set-up.
 */
#include "tests/support/OggVorbis.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <vorbis/vorbisenc.h>

namespace TestSupport {

std::string OggVorbisTone(float seconds, float hz) {
  constexpr int kRate = 44100;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kRate, 0.4f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_page page;
  // A page's header and body sit in separate buffers that belong to the stream, so both are copied
  // before the next page is asked for.
  auto writePage = [&out](const ogg_page& p) {
    out.append(reinterpret_cast<const char*>(p.header), p.header_len);
    out.append(reinterpret_cast<const char*>(p.body), p.body_len);
  };
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  // Vorbis wants these three packets first and in this order; flushing them, instead of waiting
  // for a full page, lets the audio begin on a fresh page.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  while (ogg_stream_flush(&stream, &page)) writePage(page);

  const int frames = static_cast<int>(seconds * kRate);
  constexpr int kChunk = 1024;
  for (int at = 0; at <= frames; at += kChunk) {
    const int n = std::min(kChunk, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      // The phase counts from the start of the sound (at + i), so the wave runs on without a jump
      // between chunks.
      for (int i = 0; i < n; ++i)
        buffer[0][i] = 0.4f * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(at + i) / kRate);
    }
    vorbis_analysis_wrote(&dsp, n > 0 ? n : 0);  // 0 marks the end
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) writePage(page);
      }
    }
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&stream, &page)) writePage(page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace TestSupport
