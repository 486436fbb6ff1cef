// A host measures minimum distances between points and curves with ZxDistance::Calculate: two
// points, a point and a circle, a circle and a line, and two parallel lines with and without the
// parallel-line test. Each answer is printed with its witness points beside the closed-form value;
// the program fails when an answer strays from it.
#include <cmath>
#include <cstdio>

#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>

#include "distance/ZxDistance.h"

namespace
{
ZxPtr<ZxRepresentationItem> Point(double x, double y, double z)
{
  return ZxPtr<ZxRepresentationItem>(ZxPoint::Create(x, y, z));
}

// The segment from a to b.
ZxPtr<ZxRepresentationItem> Segment(const ZxgVector3d& a, const ZxgVector3d& b)
{
  ZxgLine* line = nullptr;
  if (ZxgLine::Create(a, b - a, line) != 0 || line->SetInterval(ZxgInterval(0.0, 1.0)) != 0)
    return nullptr;
  return ZxPtr<ZxRepresentationItem>(new ZxCurve(line, nullptr));
}

// A circle of radius about the z axis, in the plane z = height.
ZxPtr<ZxRepresentationItem> Circle(double radius, double height)
{
  ZxgAxis2Placement frame;
  frame.location = ZxgVector3d(0, 0, height);
  ZxgCircle* circle = nullptr;
  if (ZxgCircle::Create(frame, radius, circle) != 0)
    return nullptr;
  return ZxPtr<ZxRepresentationItem>(new ZxCurve(circle, nullptr));
}

void PrintWitness(const char* label, const ZxPtr<ZxRepresentationItem>& witness)
{
  const auto* point = dynamic_cast<const ZxPoint*>(witness.Get());
  if (point != nullptr && point->GetCoordinates() != nullptr)
  {
    const double* p = point->GetCoordinates();
    std::printf("      %s at (%.6g, %.6g, %.6g)\n", label, p[0], p[1], p[2]);
  }
}

// Measures, prints and answers 0 when the first answer is the expected value.
int Measure(const char* title, const ZxPtr<ZxRepresentationItem>& a, const ZxPtr<ZxRepresentationItem>& b,
            const ZxDistanceParameters& parameters, double expected)
{
  std::printf("%s\n", title);
  if (a.IsNull() || b.IsNull())
  {
    std::printf("   the items could not be made\n");
    return 1;
  }
  ZxSArray<ZxDistanceResult> results;
  const int status = ZxDistance::Calculate(*a, *b, parameters, results);
  if (status != 0 || results.GetCount() == 0)
  {
    std::printf("   the distance could not be measured (status %d)\n", status);
    return 1;
  }
  for (int i = 0; i < int(results.GetCount()); ++i)
  {
    std::printf("   answer %d: distance %.9g\n", i + 1, results[i].Result());
    PrintWitness("on the first item ", results[i].Result1());
    PrintWitness("on the second item", results[i].Result2());
  }
  const bool agrees = std::fabs(results[0].Result() - expected) <= 1e-6;
  std::printf("   closed form %.9g: %s\n\n", expected, agrees ? "agrees" : "DIFFERS");
  return agrees ? 0 : 1;
}
} // namespace

int main()
{
  int failures = 0;
  const ZxDistanceParameters parameters(1e-6);
  failures += Measure("Two points (1, 2, 3) and (4, 6, 3): the 3-4-5 triangle", Point(1, 2, 3), Point(4, 6, 3),
                      parameters, 5.0);

  const double a = 0.5, h = 1.5, r = 2.0;
  failures += Measure("The point (0.5, 0, 1.5) and the circle of radius 2 about the z axis: sqrt((r - a)^2 + h^2)",
                      Point(a, 0, h), Circle(r, 0.0), parameters, std::hypot(r - a, h));

  failures += Measure("The unit circle and the line y = 3 in its plane: 3 - 1", Circle(1.0, 0.0),
                      Segment(ZxgVector3d(-5, 3, 0), ZxgVector3d(5, 3, 0)), parameters, 2.0);

  const auto first = Segment(ZxgVector3d(0, 0, 0), ZxgVector3d(10, 0, 0));
  const auto second = Segment(ZxgVector3d(3, 2, 0), ZxgVector3d(8, 2, 0));
  failures += Measure("Two parallel lines 2 apart, without the parallel-line test", first, second, parameters, 2.0);
  ZxDistanceParameters parallel(1e-3);
  parallel.SetTestParallelLines(true);
  failures += Measure("The same lines with the parallel-line test: the closed-form answer comes first, "
                      "witnessed by the second line's start point and its projection on the first line",
                      first, second, parallel, 2.0);
  return failures == 0 ? 0 : 1;
}
