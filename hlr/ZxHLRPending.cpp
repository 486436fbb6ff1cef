// Phases of the map that faces and curves do not take part in yet.
#include "hlr/ZxHLRMap.h"

int ZxHLRFace::SplitAtSilhouette(ZxHLRMap*, ZxHLRElement*& out)
{
  // Cleared before the -1 return, because SplitElementsAtSilhouette deletes whatever piece it was
  // given on failure; with null it deletes nothing.
  out = nullptr;
  return -1;
}
int ZxHLRFace::ComputePseudo2D(ZxHLRMap*) { return -1; }
int ZxHLRFace::SplitWith(ZxHLRElement*) { return -1; }
int ZxHLRFace::Classify(ZxHLRMap*, ZxMapPtrToPtr&) { return -1; }
int ZxHLRFreeCurve::ComputePseudo2D(ZxHLRMap*) { return -1; }
int ZxHLRFreeCurve::SplitWith(ZxHLRElement*) { return -1; }
int ZxHLRFreeCurve::Classify(ZxHLRMap*, ZxMapPtrToPtr&) { return -1; }
int ZxHLRCurve::IsVisibleAgainst(const ZxTArray<ZxHLRElement*>&, const ZxgVector3d&, std::uint8_t& byte)
{
  // Undecided comes with status 0, so a caller has to look at the byte and not only at the status.
  byte = ZxHLRUndecided;
  return 0;
}
int ZxHLRCurve::SplitAtParameters(ZxTArray<double>&, const ZxAnyTessData*, const ZxMatrix*, ZxHLRFace*) { return 0; }
int ZxHLRCurve::ClassifyWithMap(ZxGrid*) { return -1; }
int ZxHLREdge::IsVisibleAgainst(const ZxTArray<ZxHLRElement*>& faces, const ZxgVector3d& point, std::uint8_t& byte)
{
  // The class name in front of the call picks the base version; without it the override would call
  // itself forever.
  return ZxHLRCurve::IsVisibleAgainst(faces, point, byte);
}
int ZxHLREdge::SplitAtParameters(ZxTArray<double>& parameters, const ZxAnyTessData* tessellation,
                                 const ZxMatrix* matrix, ZxHLRFace* face)
{
  return ZxHLRCurve::SplitAtParameters(parameters, tessellation, matrix, face);
}
