#pragma once

// The double nearest to value that a float can hold: value rounded to single precision and
// widened again, as a coordinate is when it is stored in a point pool and read back.
//
// The float passes through an empty assembler statement so that no optimiser can see through
// the round trip: GCC 12 at -O2 and above folds two adjacent double -> float -> double
// conversions, once vectorised, into the unrounded doubles.
inline double ZxRoundToFloat(double value)
{
  float rounded = static_cast<float>(value);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __asm__("" : "+x"(rounded));
#elif defined(__GNUC__)
  __asm__("" : "+g"(rounded));
#else
  volatile float kept = rounded;
  rounded = kept;
#endif
  return static_cast<double>(rounded);
}

// Each of the three coordinates of p rounded as ZxRoundToFloat does.
inline void ZxRoundToFloat(double p[3])
{
  for (int i = 0; i < 3; ++i)
    p[i] = ZxRoundToFloat(p[i]);
}
