#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/curves/ZxgConics.h>
#include <zx/curves/ZxgHelix.h>
#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "ZxTestMemoryFixture.h"
#include "pipe/ZxApproxPipe.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// P(t) = (t^3, 0, 0) over [0, 1]: its derivative vanishes at the start.
class CubicCurve : public ZxgCurve
{
public:
  int EvaluateAt(double t, int order, ZxgVector3d out[]) const override
  {
    out[0] = ZxgVector3d(t * t * t, 0, 0);
    if (order >= 1)
      out[1] = ZxgVector3d(3 * t * t, 0, 0);
    if (order >= 2)
      out[2] = ZxgVector3d(6 * t, 0, 0);
    if (order >= 3)
      out[3] = ZxgVector3d(6, 0, 0);
    return 0;
  }
  int Clone(ZxgCurve*& out) const override
  {
    out = new CubicCurve(*this);
    return 0;
  }
  int Transform(const ZxgAxis2Placement&, const ZxgVector3d*) override { return -1; }
};

// P(t) = (t, j(t), 0) over [0, 1], where j(t) is 0 or 1 by the fractional part of 3.14e9 t, and
// its tangent is x where j is 0, y where j is 1: the curve and its tangent jump about three times
// in every billionth of the parameter, finer than any sampling.
class JumpingCurve : public ZxgCurve
{
public:
  int EvaluateAt(double t, int order, ZxgVector3d out[]) const override
  {
    const double jump = std::fmod(t * 3.14159265e9, 1.0) < 0.5 ? 0.0 : 1.0;
    out[0] = ZxgVector3d(t, jump, 0);
    for (int k = 1; k <= order; ++k)
      out[k] = k == 1 ? ZxgVector3d(1.0 - jump, jump, 0) : ZxgVector3d(0, 0, 0);
    return 0;
  }
  int Clone(ZxgCurve*& out) const override
  {
    out = new JumpingCurve(*this);
    return 0;
  }
  int Transform(const ZxgAxis2Placement&, const ZxgVector3d*) override { return -1; }
};

ZxPtr<ZxgCurve> Line(const ZxgVector3d& start, const ZxgVector3d& direction, double t0, double t1)
{
  ZxPtr<ZxgCurve> line;
  EXPECT_EQ(ZxgLine::Create(start, direction, line), 0);
  EXPECT_EQ(line->SetInterval(ZxgInterval(t0, t1)), 0);
  return line;
}

// The model a call made, released at the end of the test.
struct Pipe
{
  ~Pipe()
  {
    if (model != nullptr)
      model->RemoveReference();
  }
  const ZxStoredArrayOfSolidFaceTessData& Tess() const
  {
    const auto* tess = dynamic_cast<const ZxStoredArrayOfSolidFaceTessData*>(model->GetTessellation().Get());
    ZxStrongAssert(tess != nullptr);
    return *tess;
  }
  ZxPolyBrepModel* model = nullptr;
};

int Make(Pipe& pipe, const ZxgCurve& axis, double radius, double chord = 0.0, double angle = 40.0,
         std::uint16_t value = 0)
{
  return int(ZxAvelApproxPipeAnyTessData(axis, radius, chord, angle, value, pipe.model));
}

ZxgVector3d PointOf(const ZxStoredTessData& tess, std::uint32_t offset)
{
  const float* p = tess.points.GetData() + offset;
  return ZxgVector3d(p[0], p[1], p[2]);
}

std::vector<std::array<ZxgVector3d, 3>> Triangles(const ZxStoredArrayOfSolidFaceTessData& tess)
{
  std::vector<std::array<ZxgVector3d, 3>> out;
  for (const ZxAnySolidFaceTessData& record : tess.faces)
  {
    ZxAnyIteratorTriangle iterator;
    iterator.Init(&record, tess.points.GetData(), nullptr, tess.entries.GetData());
    const float* corners[3] = {nullptr, nullptr, nullptr};
    while (iterator.NextTrianglePoints(corners) == 0)
    {
      std::array<ZxgVector3d, 3> triangle;
      for (int c = 0; c < 3; ++c)
        triangle[c] = ZxgVector3d(corners[c][0], corners[c][1], corners[c][2]);
      out.push_back(triangle);
    }
  }
  return out;
}

// Enclosed volume by the divergence theorem (positive for an outward mesh).
double Volume(const ZxStoredArrayOfSolidFaceTessData& tess)
{
  double volume = 0.0;
  for (const auto& t : Triangles(tess))
    volume += t[0].Dot(t[1].Cross(t[2])) / 6.0;
  return volume;
}

// True when, after merging points closer than 1e-4, every directed edge is used once and its
// reverse once: a closed, consistently wound surface.
bool IsClosedAndConsistent(const ZxStoredArrayOfSolidFaceTessData& tess)
{
  // Points merged on a grid of 1e-4 cells, looking into the neighbouring cells.
  std::map<std::array<long long, 3>, std::vector<int>> grid;
  std::vector<ZxgVector3d> unique;
  auto index = [&grid, &unique](const ZxgVector3d& p) {
    const long long cx = std::llround(p.x * 1e4), cy = std::llround(p.y * 1e4), cz = std::llround(p.z * 1e4);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz)
        {
          const auto cell = grid.find({cx + dx, cy + dy, cz + dz});
          if (cell == grid.end())
            continue;
          for (int i : cell->second)
            if ((unique[std::size_t(i)] - p).Length() < 1e-4)
              return i;
        }
    unique.push_back(p);
    grid[{cx, cy, cz}].push_back(int(unique.size() - 1));
    return int(unique.size() - 1);
  };
  std::map<std::pair<int, int>, int> edges;
  for (const auto& t : Triangles(tess))
  {
    const int v[3] = {index(t[0]), index(t[1]), index(t[2])};
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
      return false;
    for (int c = 0; c < 3; ++c)
      ++edges[{v[c], v[(c + 1) % 3]}];
  }
  for (const auto& [edge, count] : edges)
  {
    const auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1)
      return false;
  }
  return !edges.empty();
}

// Ring i: points i M .. i M + M - 1.
ZxgVector3d RingPoint(const ZxStoredArrayOfSolidFaceTessData& tess, std::uint32_t M, std::uint32_t i, std::uint32_t k)
{
  return PointOf(tess, 3 * (i * M + k));
}

double DistanceToCurve(const ZxgCurve& curve, const ZxgVector3d& p)
{
  ZxTStructArray<ZxgCurvePointAnswer> answers;
  const double point[3] = {p.x, p.y, p.z};
  EXPECT_EQ(curve.Project(curve.GetInterval(), point, true, nullptr, 1e-12, false, answers), 0);
  EXPECT_GT(answers.GetCount(), 0u);
  return answers.GetCount() > 0 ? answers[0].distance : -1.0;
}

using ZxApproxPipe = ZxTestMemoryFixture;
} // namespace

TEST_F(ZxApproxPipe, StraightPipeIsAClosedOutwardCylinder)
{
  const double r = 2.0, L = 5.0, chord = 0.01;
  const ZxPtr<ZxgCurve> axis = Line({1, 2, 3}, {0, 0, 1}, 0.0, L);
  Pipe pipe;
  ASSERT_EQ(Make(pipe, *axis, r, chord), 0);
  ASSERT_NE(pipe.model, nullptr);
  EXPECT_EQ(pipe.model->GetReferenceCount(), 1u);
  EXPECT_TRUE(pipe.model->IsKindOf(1000029));
  const ZxStoredArrayOfSolidFaceTessData& tess = pipe.Tess();

  // An inscribed prism: below pi r^2 L, and short of it by at most the chord height round the
  // perimeter.
  const double volume = Volume(tess);
  EXPECT_LE(volume, kPi * r * r * L * (1.0 + 1e-6));
  EXPECT_GE(volume, (kPi * r * r - 2.0 * kPi * r * chord) * L);
  EXPECT_TRUE(IsClosedAndConsistent(tess));

  const std::uint32_t N = tess.faces[0].descriptor[0] + 1;
  const std::uint32_t M = (tess.points.GetCount() / 3 - 2) / N;
  ASSERT_EQ(tess.points.GetCount(), 3 * (N * M + 2));
  for (std::uint32_t i = 0; i < N; ++i)
    for (std::uint32_t k = 0; k < M; ++k)
    {
      const ZxgVector3d p = RingPoint(tess, M, i, k);
      EXPECT_NEAR(std::hypot(p.x - 1.0, p.y - 2.0), r, 1e-5) << i << " " << k;
    }
  // The rings close: the circle's samples end where they start.
  EXPECT_LT((RingPoint(tess, M, 0, 0) - RingPoint(tess, M, 0, M - 1)).Length(), 1e-5);
  // The cap centres are the axis ends.
  EXPECT_LT((PointOf(tess, 3 * N * M) - ZxgVector3d(1, 2, 3)).Length(), 1e-6);
  EXPECT_LT((PointOf(tess, 3 * (N * M + 1)) - ZxgVector3d(1, 2, 3 + L)).Length(), 1e-6);
}

TEST_F(ZxApproxPipe, RecordLayoutOfStripsAndFans)
{
  // Direction (0, 0, 2): the parameter is not the arc length, so the derivative has length 2.
  const ZxPtr<ZxgCurve> axis = Line({0, 0, 0}, {0, 0, 2}, 0.0, 3.0);
  Pipe pipe;
  ASSERT_EQ(Make(pipe, *axis, 1.0, 0.0, 40.0, 0xBEEF), 0);
  const ZxStoredArrayOfSolidFaceTessData& tess = pipe.Tess();
  EXPECT_EQ(tess.shortValue, 0xBEEF);
  ASSERT_EQ(tess.faces.GetCount(), 3u);
  const ZxAnySolidFaceTessData& side = tess.faces[0];
  const ZxAnySolidFaceTessData& start = tess.faces[1];
  const ZxAnySolidFaceTessData& end = tess.faces[2];
  const std::uint32_t N = side.descriptor[0] + 1;
  ASSERT_GE(N, 2u);
  const std::uint32_t M = (tess.points.GetCount() / 3 - 2) / N;
  ASSERT_GE(M, 3u);

  EXPECT_EQ(side.kindWord, 0x80);
  EXPECT_EQ(start.kindWord, 0x40);
  EXPECT_EQ(end.kindWord, 0x40);
  for (const ZxAnySolidFaceTessData& record : tess.faces)
  {
    ASSERT_EQ(record.leadingWords.GetCount(), 1u);
    EXPECT_EQ(record.leadingWords[0], 0xFFFF);
  }
  ASSERT_EQ(side.descriptor.GetCount(), N);
  for (std::uint32_t s = 1; s < N; ++s)
    EXPECT_EQ(side.descriptor[int(s)], 2 * M);
  EXPECT_EQ(side.firstEntry, 0u);
  EXPECT_EQ(start.firstEntry, (N - 1) * 4 * M);
  EXPECT_EQ(end.firstEntry, (N - 1) * 4 * M + M + 2);
  ASSERT_EQ(tess.entries.GetCount(), (N - 1) * 4 * M + 2 * (M + 2));
  for (const ZxAnySolidFaceTessData* cap : {&start, &end})
  {
    ASSERT_EQ(cap->descriptor.GetCount(), 2u);
    EXPECT_EQ(cap->descriptor[0], 1u);
    EXPECT_EQ(cap->descriptor[1], (M + 1) | 0x40000000u);
  }

  // Strip 0: point k of ring 1, then point k of ring 0, each after its normal.
  for (std::uint32_t k = 0; k < M; ++k)
  {
    EXPECT_EQ(tess.entries[int(4 * k + 1)], 3 * (M + k));
    EXPECT_EQ(tess.entries[int(4 * k + 3)], 3 * k);
  }
  // Strip normals are unit vectors square to the axis, pointing away from it.
  for (std::uint32_t v = 0; v < 2 * M; ++v)
  {
    const std::uint32_t n = tess.entries[int(2 * v)];
    const ZxgVector3d normal(tess.normals[int(n)], tess.normals[int(n + 1)], tess.normals[int(n + 2)]);
    const ZxgVector3d p = PointOf(tess, tess.entries[int(2 * v + 1)]);
    EXPECT_NEAR(normal.Length(), 1.0, 1e-5);
    EXPECT_NEAR(normal.z, 0.0, 1e-5);
    EXPECT_GT(normal.Dot(ZxgVector3d(p.x, p.y, 0.0)), 0.99);
  }

  // Start cap: its raw normal -D, the centre, ring 0 backwards; end cap: +D, ring N-1 forwards.
  auto normalAt = [&tess](std::uint32_t offset) {
    return ZxgVector3d(tess.normals[int(offset)], tess.normals[int(offset + 1)], tess.normals[int(offset + 2)]);
  };
  const std::uint32_t s0 = start.firstEntry, e0 = end.firstEntry;
  EXPECT_EQ(normalAt(tess.entries[int(s0)]), ZxgVector3d(0, 0, -2));
  EXPECT_EQ(tess.entries[int(s0 + 1)], 3 * N * M);
  EXPECT_EQ(normalAt(tess.entries[int(e0)]), ZxgVector3d(0, 0, 2));
  EXPECT_EQ(tess.entries[int(e0 + 1)], 3 * (N * M + 1));
  for (std::uint32_t k = 0; k < M; ++k)
  {
    EXPECT_EQ(tess.entries[int(s0 + 2 + k)], 3 * (M - 1 - k));
    EXPECT_EQ(tess.entries[int(e0 + 2 + k)], 3 * ((N - 1) * M + k));
  }
  EXPECT_TRUE(IsClosedAndConsistent(tess));
  EXPECT_GT(Volume(tess), 0.0);
}

TEST_F(ZxApproxPipe, CircleAxisGivesATorus)
{
  const double R = 10.0, r = 1.0;
  ZxgAxis2Placement placement;
  placement.location = ZxgVector3d(1, -2, 0.5);
  ZxPtr<ZxgCircle> axis;
  ASSERT_EQ(ZxgCircle::Create(placement, R, axis), 0);
  Pipe pipe;
  ASSERT_EQ(Make(pipe, *axis, r, 0.001), 0);
  const ZxStoredArrayOfSolidFaceTessData& tess = pipe.Tess();
  const double torus = 2.0 * kPi * kPi * R * r * r;
  EXPECT_NEAR(Volume(tess), torus, 0.005 * torus);
  EXPECT_LT(Volume(tess), torus);
  const std::uint32_t N = tess.faces[0].descriptor[0] + 1;
  const std::uint32_t M = (tess.points.GetCount() / 3 - 2) / N;
  for (std::uint32_t i = 0; i < N; ++i)
    for (std::uint32_t k = 0; k < M; ++k)
    {
      const ZxgVector3d p = RingPoint(tess, M, i, k) - placement.location;
      EXPECT_NEAR(std::hypot(std::hypot(p.x, p.y) - R, p.z), r, 1e-5) << i << " " << k;
    }
  // The first and the last ring lie in the plane where the axis starts and ends (the axis
  // starts on the placement's X axis, running along Y); the seam carried round the turn need not
  // come back to where it started.
  for (std::uint32_t k = 0; k < M; ++k)
  {
    EXPECT_NEAR(RingPoint(tess, M, 0, k).y, placement.location.y, 1e-4) << k;
    EXPECT_NEAR(RingPoint(tess, M, N - 1, k).y, placement.location.y, 1e-4) << k;
  }
}

TEST_F(ZxApproxPipe, HelixRingsFollowTheSeam)
{
  ZxgAxis2Placement placement;
  ZxgHelix* raw = nullptr;
  ASSERT_EQ(ZxgHelix::Create(placement, 5.0, 3.0, 0.0, true, raw), 0);
  const ZxPtr<ZxgCurve> axis(raw);
  ASSERT_EQ(axis->SetInterval(ZxgInterval(0.0, 720.0)), 0);
  const double r = 0.5;
  Pipe pipe;
  ASSERT_EQ(Make(pipe, *axis, r, 0.01), 0);
  const ZxStoredArrayOfSolidFaceTessData& tess = pipe.Tess();
  const std::uint32_t N = tess.faces[0].descriptor[0] + 1;
  const std::uint32_t M = (tess.points.GetCount() / 3 - 2) / N;
  ASSERT_GT(N, 10u);
  for (std::uint32_t i = 0; i < N; ++i)
    for (std::uint32_t k = 0; k < M; k += 3)
      EXPECT_NEAR(DistanceToCurve(*axis, RingPoint(tess, M, i, k)), r, 1e-4) << i << " " << k;
  // Every ring starts at its point nearest to the start of the ring before it.
  for (std::uint32_t i = 1; i < N; ++i)
  {
    const ZxgVector3d previous = RingPoint(tess, M, i - 1, 0);
    const double seam = (RingPoint(tess, M, i, 0) - previous).Length();
    for (std::uint32_t k = 1; k + 1 < M; ++k)
      EXPECT_LE(seam, (RingPoint(tess, M, i, k) - previous).Length() + 1e-5) << i << " " << k;
  }
  EXPECT_TRUE(IsClosedAndConsistent(tess));
  // Length of two turns of radius 5 rising 3 per turn, times the ring's area.
  const double length = 2.0 * std::sqrt(std::pow(2.0 * kPi * 5.0, 2) + 9.0);
  // Inscribed rings and chords: below pi r^2 times the length, short of it by at most the chord
  // height round the ring and a little for the chords of the axis.
  EXPECT_LT(Volume(tess), kPi * r * r * length);
  EXPECT_GT(Volume(tess), (kPi * r * r - 2.0 * kPi * r * 0.01) * length * 0.995);
}

TEST_F(ZxApproxPipe, FailuresLeaveTheModelUntouched)
{
  ZxPolyBrepModel* const sentinel = reinterpret_cast<ZxPolyBrepModel*>(std::uintptr_t(0x40));
  struct Case
  {
    const char* name;
    ZxPtr<ZxgCurve> axis;
    double radius;
    int expected;
  };
  Case cases[] = {
    {"tangent of no length", ZxPtr<ZxgCurve>(new CubicCurve), 1.0, 301},
    {"radius zero", Line({0, 0, 0}, {1, 0, 0}, 0.0, 1.0), 0.0, -1},
    {"negative radius", Line({0, 0, 0}, {1, 0, 0}, 0.0, 1.0), -2.0, -1},
  };
  for (Case& test : cases)
  {
    ZxPolyBrepModel* model = sentinel;
    EXPECT_EQ(int(ZxAvelApproxPipeAnyTessData(*test.axis, test.radius, 0.0, 40.0, 0, model)), test.expected)
      << test.name;
    EXPECT_EQ(model, sentinel) << test.name;
  }
}

TEST_F(ZxApproxPipe, ToleranceTooFineForTheBoundFails)
{
  ZxPtr<ZxgCircle> circle;
  ASSERT_EQ(ZxgCircle::Create(ZxgAxis2Placement(), 5.0, circle), 0);
  ZxPolyBrepModel* const sentinel = reinterpret_cast<ZxPolyBrepModel*>(std::uintptr_t(0x40));
  struct Case
  {
    const char* name;
    const ZxgCurve* axis;
    double chord;
    double angle;
  };
  const JumpingCurve jumping;
  const Case cases[] = {
    {"a circle, angular tolerance 1e-9 degrees", circle.Get(), 0.0, 1e-9},
    {"a circle, chord height 1e-300", circle.Get(), 1e-300, 40.0},
    {"a curve that jumps", &jumping, 0.0, 40.0},
    // A chord height of 1e-6 gives the axis of radius 5 about pi / sqrt(2e-6 / 5) = 4967 rings
    // and each ring of radius 1 about pi / sqrt(2e-6) = 2221 points: 11 million points in all.
    {"a circle, rings too many for their points", circle.Get(), 1e-6, 40.0},
  };
  for (const Case& c : cases)
  {
    ZxPolyBrepModel* model = sentinel;
    EXPECT_EQ(int(ZxAvelApproxPipeAnyTessData(*c.axis, 1.0, c.chord, c.angle, 0, model)), -1) << c.name;
    EXPECT_EQ(model, sentinel) << c.name;
  }
}

TEST(ZxPipeFrame, FrameAlongTheTangentAndFloatPoints)
{
  ZxgAxis2Placement frame;
  ASSERT_EQ(MakePipeSectionFrame(frame, ZxgVector3d(1, 2, 3), ZxgVector3d(0, 3, 4)), 0);
  EXPECT_EQ(frame.location, ZxgVector3d(1, 2, 3));
  EXPECT_NEAR((frame.zAxis - ZxgVector3d(0, 0.6, 0.8)).Length(), 0.0, 1e-15);
  EXPECT_NEAR(frame.xAxis.Length(), 1.0, 1e-15);
  EXPECT_NEAR(frame.yAxis.Length(), 1.0, 1e-15);
  EXPECT_NEAR(frame.xAxis.Dot(frame.zAxis), 0.0, 1e-15);
  EXPECT_NEAR((frame.xAxis.Cross(frame.yAxis) - frame.zAxis).Length(), 0.0, 1e-15);

  ZxgAxis2Placement untouched;
  EXPECT_EQ(MakePipeSectionFrame(untouched, ZxgVector3d(1, 1, 1), ZxgVector3d(0, 0, 0)), 301);
  EXPECT_EQ(MakePipeSectionFrame(untouched, ZxgVector3d(1, 1, 1), ZxgVector3d(DBL_MIN, 0, 0)), 301);
  EXPECT_EQ(untouched.location, ZxgVector3d::Origin);
  EXPECT_THROW(NormaliseVector(0, 0, 0), ZxStrongAssertFailed);
  const ZxgVector3d tiny = NormaliseVector(4 * DBL_MIN, 0, 0);  // just above the smallest normal double
  EXPECT_EQ(tiny, ZxgVector3d(1, 0, 0));
  EXPECT_EQ(NormaliseVector(0, -5, 0), ZxgVector3d(0, -1, 0));

  ZxTArray<float> floats;
  const double p[3] = {0.1, -2.5, 1e10};
  EXPECT_EQ(AddPointAsFloats(p, floats), 0u);
  EXPECT_EQ(AddPointAsFloats(p, floats), 3u);
  ASSERT_EQ(floats.GetCount(), 6u);
  EXPECT_EQ(floats[3], 0.1f);
  EXPECT_EQ(floats[4], -2.5f);
  EXPECT_EQ(floats[5], 1e10f);
}

TEST(ZxStripNormals, UnitNormalsOfAStripAndTriangleCount)
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess = new ZxStoredArrayOfSolidFaceTessData;
  // A unit square in z = 0 as the strip (0, 0), (1, 0), (0, 1), (1, 1): wound counter-clockwise.
  ZxTArray<std::uint32_t> strip;
  for (const ZxgVector3d& p : {ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), ZxgVector3d(0, 1, 0), ZxgVector3d(1, 1, 0)})
    strip.Add(tess->AddPoint(float(p.x), float(p.y), float(p.z)));
  ZxTArray<std::uint32_t> normals;
  ASSERT_TRUE(ZxStoredTessData::AddStripNormals(tess.Get(), strip, normals));
  ASSERT_EQ(normals.GetCount(), 4u);
  for (std::uint32_t j = 0; j < 4; ++j)
  {
    EXPECT_EQ(normals[int(j)], 3 * j);
    EXPECT_EQ(tess->normals[int(3 * j)], 0.0f);
    EXPECT_EQ(tess->normals[int(3 * j + 1)], 0.0f);
    EXPECT_EQ(tess->normals[int(3 * j + 2)], 1.0f);
  }

  ZxTArray<std::uint32_t> tooShort;
  tooShort.Add(0);
  tooShort.Add(3);
  EXPECT_FALSE(ZxStoredTessData::AddStripNormals(tess.Get(), tooShort, normals));
  ZxTArray<std::uint32_t> outside(strip);
  outside[2] = 12;  // past the four points
  EXPECT_FALSE(ZxStoredTessData::AddStripNormals(tess.Get(), outside, normals));
  outside[2] = 4;  // not the offset of a point
  EXPECT_FALSE(ZxStoredTessData::AddStripNormals(tess.Get(), outside, normals));
  EXPECT_FALSE(ZxStoredTessData::AddStripNormals(nullptr, strip, normals));
  EXPECT_EQ(normals.GetCount(), 4u);
  EXPECT_EQ(tess->normals.GetCount(), 12u);

  ZxAnySolidFaceTessData record;
  record.kindWord = ZxFaceRecordKind_Strips;
  record.descriptor.Add(1);
  record.descriptor.Add(4);
  for (std::uint32_t j = 0; j < 4; ++j)
  {
    tess->entries.Add(normals[int(j)]);
    tess->entries.Add(strip[int(j)]);
  }
  tess->faces.Add(record);
  std::uint32_t triangles = 99;
  EXPECT_EQ(ZxStoredTessData::Complete(tess.Get(), 0, &triangles, 0), 0);
  EXPECT_EQ(triangles, 2u);
  EXPECT_EQ(ZxStoredTessData::Complete(nullptr, 0, &triangles, 0), -1);
}
