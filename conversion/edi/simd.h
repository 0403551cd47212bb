#ifndef VELMORA_CONVERSION_SIMD_H
#define VELMORA_CONVERSION_SIMD_H

// SSE2 is part of every x86-64 processor; 32-bit x86 builds may lack it and
// then take the portable paths.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELMORA_HAVE_SSE2 1
#endif

#endif
