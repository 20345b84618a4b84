#pragma once
// A kill of the game's process, as its saved state sees it, for the tests that promise a kill
// loses nothing. What is in memory is gone: the preference store's values (changes not yet on disk
// with them) and the state every manager keeps of what is saved. The files stay exactly as they
// are. The state is then read again from disk, as the next start would read it. Nothing is flushed
// or saved on the way down, so only what already reached the disk comes back.
namespace TestSupport {

void Kill();

}  // namespace TestSupport
