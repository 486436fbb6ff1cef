// A host that cuts triangle meshes derives its own section class from ZxSection and uses the
// protected road of tessellations: Cut a polybrep by a plane into segments, then chain them with
// BuildZxCurves. It cuts a UV sphere through its equator, a torus through its middle plane and
// across its tube, and a box at mid-height, each written as triangles, strips, fans and polygonal
// faces; it prints every curve, closed or open, with its length beside the closed form, and draws
// the sections into mesh_section.svg.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/model/ZxCurveItem.h>

#include "ZxTestMeshes.h"
#include "ZxTestPolyBrepKinds.h"

#include "ZxSectionSvg.h"
#include "section/ZxSection.h"

namespace
{
using zxexample::Drawing;
using zxexample::WriteSvg;

constexpr double kPi = 3.14159265358979323846;

// The host's section class: one call cuts a tessellation and chains the segments.
class MeshSection : public ZxSection
{
public:
  int Section(const ZxPolyBrepData& data, const ZxgVector3d& origin, const ZxgVector3d& normal,
              double chainTolerance)
  {
    GetSegmentCurves().RemoveAll();
    const int kinds = Cut(data, origin, normal, nullptr);
    BuildZxCurves(chainTolerance, nullptr, false);
    return kinds;
  }
};

bool IsClosed(const ZxCurve& curve)
{
  const ZxgCurve* g = curve.GetGeometry();
  if (g->IsKindOf(ZxTypeId_CompositeCurve))
    return static_cast<const ZxgCompositeCurve*>(g)->GetClosedFlag();
  const double tolerance = 1e-6;
  return g->IsClosed(&tolerance);
}

const char* KindName(ZxTestPrimitiveKind kind)
{
  switch (kind)
  {
  case ZxTestPrimitiveKind::Triangles:
    return "triangles";
  case ZxTestPrimitiveKind::Strips:
    return "strips";
  case ZxTestPrimitiveKind::Fans:
    return "fans";
  case ZxTestPrimitiveKind::PolyFaces:
    return "polygonal faces";
  }
  return "";
}

int Run(const char* title, const ZxTestMesh& mesh, const ZxgVector3d& origin, const ZxgVector3d& normal,
        double expectedLength, int expectedCurves, std::vector<Drawing>& drawings)
{
  std::printf("%s\n", title);
  int failures = 0;
  for (ZxTestPrimitiveKind kind : {ZxTestPrimitiveKind::Triangles, ZxTestPrimitiveKind::Strips,
                                   ZxTestPrimitiveKind::Fans, ZxTestPrimitiveKind::PolyFaces})
  {
    ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepKind(mesh, kind, false);
    MeshSection section;
    section.Section(*data, origin, normal, 1e-6);
    const ZxSArray<ZxPtr<ZxCurve>>& curves = section.GetResultCurves();
    double total = 0.0;
    std::printf("  as %s:", KindName(kind));
    for (const ZxPtr<ZxCurve>& curve : curves)
    {
      const double length = curve->GetGeometry()->ComputeLength();
      total += length;
      std::printf(" a %s curve of length %.6f;", IsClosed(*curve) ? "closed" : "open", length);
    }
    const bool agrees = int(curves.GetCount()) == expectedCurves && std::fabs(total - expectedLength) <= 1e-5;
    std::printf(" total %.6f, closed form %.6f: %s\n", total, expectedLength, agrees ? "agrees" : "DIFFERS");
    failures += agrees ? 0 : 1;
    if (kind == ZxTestPrimitiveKind::Triangles)
    {
      // Seen along the normal's largest axis.
      const bool alongZ = std::fabs(normal.z) >= std::fabs(normal.y);
      Drawing drawing;
      drawing.title = title;
      for (const ZxPtr<ZxCurve>& curve : curves)
      {
        const ZxgCurve* g = curve->GetGeometry();
        const ZxgInterval interval = g->GetInterval();
        std::vector<double> polyline;
        for (int i = 0; i <= 400; ++i)
        {
          double p[3];
          g->EvaluatePoint(interval.start + (interval.end - interval.start) * i / 400.0, 0.0, nullptr, p);
          polyline.push_back(p[0]);
          polyline.push_back(alongZ ? p[1] : p[2]);
        }
        drawing.polylines.push_back(polyline);
      }
      drawings.push_back(drawing);
    }
  }
  return failures;
}
} // namespace

int main()
{
  std::vector<Drawing> drawings;
  int failures = 0;

  const double r = 1.0;
  const int n = 32;
  failures += Run("UV sphere r 1, 32 segments, at its equator: 2 n r sin(pi/n)", ZxTestUvSphereMesh({0, 0, 0}, r, n, 16),
                  {0, 0, 0}, {0, 0, 1}, 2.0 * n * r * std::sin(kPi / n), 1, drawings);

  const double major = 3.0, minor = 1.0;
  const int nu = 48;
  const ZxTestMesh torus = ZxTestTorusMesh({0, 0, 0}, major, minor, nu, 16);
  failures += Run("torus R 3, r 1, through its middle plane: two rings", torus, {0, 0, 0}, {0, 0, 1},
                  2.0 * nu * (2.0 * major) * std::sin(kPi / nu), 2, drawings);
  // Across the tube through the axis (the plane y = 0 holds the meridians at u = 0 and 180):
  // two 16-gons of radius 1.
  failures += Run("torus, across its tube through the axis: two 16-gons", torus, {0, 0, 0}, {0, 1, 0},
                  2.0 * 2.0 * 16 * minor * std::sin(kPi / 16), 2, drawings);

  const double a = 3.0, b = 2.0, c = 1.0;
  failures += Run("box 3 x 2 x 1 at mid-height: 2 (a + b)", ZxTestBoxMesh({0, 0, 0}, {a, b, c}), {0, 0, 0.5},
                  {0, 0, 1}, 2.0 * (a + b), 1, drawings);

  WriteSvg(drawings, "mesh_section.svg");
  std::printf("drew the sections into mesh_section.svg\n");
  return failures == 0 ? 0 : 1;
}
