#pragma once
// PIXEL_LOOP marks a function whose loop runs over every pixel of a row: it is built for the
// processor's wide vector instructions as well as for any x86-64, the one to run chosen when the
// program starts. Its file is built with full optimisation so that the loop is vectorised.
#if defined(__GNUC__) && defined(__x86_64__)
#define PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define PIXEL_LOOP
#endif
