// Tessellations whose references point outside their arrays, handed to the interference passes
// and the box tree: each entry point answers a status and reads nothing outside an array (the
// sanitizer build would stop on such a read). A seeded run of mutations of valid meshes (indices,
// counts, coordinates) keeps it so.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <ZxTestMeshes.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxTessReferences.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBVTree.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionContext.h"
#include "collision/ZxCollisionResult.h"
#include "collision/ZxCollisionTreeQueries.h"

namespace
{
// The statuses of every entry point on the pair (tessellation a of item a, a valid box b).
struct Answers
{
  // The four calls that run for each tessellation set intersect, calculate, boxes and tree. The
  // other three fields keep their 0 when the step before them fails, so a 0 there doesn't prove
  // that the call was made.
  int intersect = 0;
  int intersectWithBoxes = 0;
  int calculate = 0;
  int boxes = 0;
  int tree = 0;
  int collide = 0;
  int include = 0;
};

class Hostile : public ::testing::Test
{
protected:
  // The sphere crosses the box b, so that every pass has work to do on valid data.
  ZxTestMesh m_sphere = ZxTestUvSphereMesh(ZxgVector3d(1.2, 0.5, 0.5), 0.5, 8, 5);
  ZxTestMesh m_box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  // Members are initialised in declaration order, so the two meshes must stay above the items and
  // the pointer built from them.
  ZxPtr<ZxPolyBrepModel> m_itemA = ZxTestMakePolyBrepItem(m_sphere);
  ZxPtr<ZxPolyBrepModel> m_itemB = ZxTestMakePolyBrepItem(m_box);
  ZxPtr<ZxAnyTessDataPointer> m_pointerB = ZxTestPointer(ZxTestMakeStoredTessData(m_box).Get());

  // Item A is built from the sphere whatever tessellation is passed in, so the two need not
  // describe the same shape. The seeded test relies on this when it passes a tessellation of the
  // box.
  Answers Run(ZxAnyTessData* data)
  {
    Answers answers;
    const ZxPtr<ZxAnyTessDataPointer> pointerA = ZxTestPointer(data);
    const double tolerance = 1e-3;
    {
      const ZxCollisionParameters parameters(1, 0, 2, tolerance, nullptr, nullptr, pointerA.Get(), m_pointerB.Get(),
                                             false, nullptr, nullptr, nullptr, false, false);
      ZxCollisionResult result;
      answers.intersect = ZxCollision::Intersect(*m_itemA, *m_itemB, parameters, result);
      ZxCollisionResult exact;
      answers.calculate = ZxCollision::Calculate(*m_itemA, *m_itemB, parameters, exact);
    }
    ZxCollisionBrepBoxes boxesA, boxesB;
    answers.boxes = boxesA.Init(m_itemA.Get(), pointerA.Get(), tolerance, tolerance);
    // Side B is valid in each run, so a failure here points at the fixture and not at the data
    // under test. EXPECT is used because the ASSERT macros need a function that returns void.
    EXPECT_EQ(boxesB.Init(m_itemB.Get(), m_pointerB.Get(), tolerance, tolerance), 0);
    if (answers.boxes == 0)
    {
      // With both box sets the pass falls back on the point-in-solid test when nothing meets.
      const ZxCollisionParameters parameters(1, 0, 2, tolerance, nullptr, nullptr, pointerA.Get(), m_pointerB.Get(),
                                             false, nullptr, &boxesA, &boxesB, false, false);
      ZxCollisionResult result;
      answers.intersectWithBoxes = ZxCollision::Intersect(*m_itemA, *m_itemB, parameters, result);
    }

    ZxCollisionBVTree cache;
    // Both sides are sized before Init, at the slots (1, 0, 0) and (2, 0, 0) that are filled and
    // read below.
    cache.SetSize1(1, 1);
    cache.SetSize1(2, 1);
    cache.SetSize2(1, 0, 1);
    cache.SetSize2(2, 0, 1);
    answers.tree = cache.Init(1, 0, 0, pointerA.Get(), 0.0f, 0.0f, nullptr);
    EXPECT_EQ(cache.Init(2, 0, 0, m_pointerB.Get(), 0.0f, 0.0f, nullptr), 0);
    // The two tree queries take references into the cache, so they run only once the tree of the
    // tested data has been built.
    if (answers.tree == 0)
    {
      CCollisionParamAndResult context(0.1, 0.01, 0.0, 0.0, -1.0, false, false, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
      answers.collide = ZxCollision::IsCollisionAtDistances(pointerA.Get(), m_pointerB.Get(), nullptr, nullptr,
                                                            &cache.GetCollisionBVCAATree(1, 0, 0),
                                                            &cache.GetCollisionBVCAATree(2, 0, 0), &context);
      // Only the status of the inclusion call is kept; the included flag and the result are
      // dropped, since these tests judge how a call ends and not its geometry.
      bool included = false;
      ZxCollisionResult result;
      answers.include = ZxCollision::IsInclusion(m_itemA.Get(), m_itemB.Get(), nullptr, nullptr,
                                                 &cache.GetCollisionBVCAATree(1, 0, 0),
                                                 &cache.GetCollisionBVCAATree(2, 0, 0), true, true, 0.01, 0.01, &cache,
                                                 included, result);
    }
    return answers;
  }

  // Every entry point that reads the broken tessellation refuses it.
  static void ExpectRefused(const Answers& a, const std::string& where)
  {
    // Only the calls that Run makes unconditionally are checked. The gated ones still hold 0 after
    // a refusal, and expecting -1 from them would fail.
    EXPECT_EQ(a.intersect, -1) << where;
    EXPECT_EQ(a.calculate, -1) << where;
    EXPECT_EQ(a.boxes, -1) << where;
    EXPECT_EQ(a.tree, -1) << where;
  }
};

// The face records of a stored tessellation, for writing.
ZxAnySolidFaceTessData* Records(ZxStoredSTessData& data, std::uint32_t& count)
{
  // The accessor gives read-only records. The cast lets a test damage them in place through the
  // common base, whichever stored form it holds, and count receives the number of records.
  return const_cast<ZxAnySolidFaceTessData*>(data.GetFaceRecords(count));
}
} // namespace

// This is the control for the tests below: the undamaged sphere must give 0 in each form,
// otherwise a -1 on damaged data could have another cause.
TEST_F(Hostile, ValidTessellationsAreAnswered)
{
  const ZxPtr<ZxAnyTessData> forms[] = {ZxTestMakeStoredTessData(m_sphere), ZxTestMakeRawTessData(m_sphere),
                                        ZxTestMakePolyBrepData(m_sphere, false), ZxTestMakePolyBrepData(m_sphere, true)};
  for (const ZxPtr<ZxAnyTessData>& data : forms)
  {
    const Answers a = Run(data.Get());
    EXPECT_EQ(a.intersect, 0) << data->GetType();
    EXPECT_EQ(a.calculate, 0) << data->GetType();
    EXPECT_EQ(a.boxes, 0) << data->GetType();
    EXPECT_EQ(a.intersectWithBoxes, 0) << data->GetType();
    EXPECT_EQ(a.tree, 0) << data->GetType();
    EXPECT_EQ(a.collide, 0) << data->GetType();
  }
}

TEST_F(Hostile, ReferencesOutsideTheArraysAreRefusedByEveryEntryPoint)
{
  using Stored = ZxStoredArrayOfSolidFaceTessData;
  // Each case holds a factory and not finished data, so the damage of one case can't carry over
  // into the next.
  struct Case
  {
    const char* name;
    std::function<ZxPtr<ZxAnyTessData>()> make;
  };
  auto stored = [this](const std::function<void(Stored&)>& breakIt) {
    ZxPtr<Stored> data = ZxTestMakeStoredTessData(m_sphere);
    breakIt(*data);
    return ZxPtr<ZxAnyTessData>(data);
  };
  auto raw = [this](const std::function<void(ZxStoredSRawTessData&)>& breakIt) {
    ZxPtr<ZxStoredSRawTessData> data = ZxTestMakeRawTessData(m_sphere);
    breakIt(*data);
    return ZxPtr<ZxAnyTessData>(data);
  };
  // Invalidate comes after breakIt, once the arrays have been written directly; the seeded test
  // keeps the same order.
  auto poly = [this](const std::function<void(ZxPolyBrepData&)>& breakIt) {
    ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(m_sphere, false);
    breakIt(*data);
    data->Invalidate();
    return ZxPtr<ZxAnyTessData>(data);
  };
  // Corner entries are offsets into the coordinate array, not point numbers, so point p starts at
  // 3p. With 10 points the last valid offset is 27, and 30 is the first one past the pool.
  const std::uint32_t pastPool = 3 * std::uint32_t(m_sphere.points.size());
  // Some values sit just below 2^32 so that a 32-bit sum wraps: a first entry of 0xFFFFFFF0 plus
  // 16 gives 0, which would pass a bounds check that adds first and compares afterwards.
  const Case cases[] = {
    {"a corner one point past the pool", [&] { return stored([&](Stored& d) { d.entries[6] = pastPool; }); }},
    {"a corner near 2^32", [&] { return stored([](Stored& d) { d.entries[2] = 0xFFFFFFF4u; }); }},
    {"the pool cut by one point", [&] { return stored([](Stored& d) { d.points.SetSize(d.points.GetCount() - 3); }); }},
    {"more triangles than entries", [&] { return stored([](Stored& d) { d.faces[0].descriptor[0] = 0x40000000u; }); }},
    {"the entries cut short", [&] { return stored([](Stored& d) { d.entries.SetSize(d.entries.GetCount() / 2); }); }},
    {"a record past the entries", [&] { return stored([](Stored& d) { d.faces[0].firstEntry = 0xFFFFFFF0u; }); }},
    {"a raw group too long", [&] { return raw([](ZxStoredSRawTessData& d) { d.record.descriptor[0] = 0xFFFFFFFFu; }); }},
    {"a fan record with a huge count",
     [&] {
       // The kind and the descriptor change together, so the record is well formed except for its
       // size. The second word carries the count and the flag combined.
       return stored([](Stored& d) {
         d.faces[0].kindWord = ZxFaceRecordKind_Fans;
         d.faces[0].descriptor.SetSize(0);
         d.faces[0].descriptor.Add(1);
         d.faces[0].descriptor.Add(0x3FFFFFFFu | ZxFaceRecordFanSingleNormal);
       });
     }},
    {"a strip record with a huge count",
     [&] {
       // The first strip has the plausible length 4 and only the second is huge, so checking the
       // first length alone would not catch it.
       return stored([](Stored& d) {
         d.faces[0].kindWord = ZxFaceRecordKind_Strips;
         d.faces[0].descriptor.SetSize(0);
         d.faces[0].descriptor.Add(2);
         d.faces[0].descriptor.Add(4);
         d.faces[0].descriptor.Add(0x7FFFFFFFu);
       });
     }},
    {"a polybrep corner past the pool", [&] { return poly([&](ZxPolyBrepData& d) { d.trianglesNoNormal[3].corners[1] = pastPool; }); }},
    {"a polybrep pool cut short",
     [&] { return poly([](ZxPolyBrepData& d) { d.pool->GetCoordinatesForWriting().SetSize(3); }); }},
  };
  for (const Case& c : cases)
  {
    const ZxPtr<ZxAnyTessData> data = c.make();
    ExpectRefused(Run(data.Get()), c.name);
  }
}

TEST_F(Hostile, SeededMutationsOfValidMeshesAreAnsweredWithoutReadingOutside)
{
  // The standard fixes the sequence of this engine for a given seed, and pick uses a plain
  // remainder instead of a library distribution, whose results may differ between implementations.
  // A failing round can therefore be repeated by its number.
  std::mt19937 random(20261229u);
  // Gives 0 to n - 1. For n = 0 it returns 0 without a division and without drawing, so callers
  // that index an array must test for empty first.
  auto pick = [&](std::uint32_t n) { return n == 0 ? 0u : std::uint32_t(random() % n); };
  // 3e38 is finite but close to the float limit of about 3.4e38: the difference between 3e38 and
  // -3e38 overflows to infinity in float.
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3e38f, -3e38f, 0.0f};
  int refused = 0, answered = 0;
  for (int round = 0; round < 240; ++round)
  {
    const std::string where = "round " + std::to_string(round);
    ZxPtr<ZxAnyTessData> data;
    // The 240 rounds give 60 to each form. Within form 3 the flag alternates: rounds 3 and 11 pass
    // true, rounds 7 and 15 pass false.
    const int form = round % 4;
    if (form == 3)
    {
      ZxPtr<ZxPolyBrepData> poly = ZxTestMakePolyBrepData(m_sphere, round % 8 == 3);
      // One to three mutations pile up on the same data, so a later one may meet an array that an
      // earlier one has emptied.
      const int mutations = 1 + int(pick(3));
      for (int m = 0; m < mutations; ++m)
      {
        ZxTArray<float>& coordinates = poly->pool->GetCoordinatesForWriting();
        switch (pick(4))
        {
        case 0:
          if (poly->trianglesNoNormal.GetCount() != 0)
            poly->trianglesNoNormal[int(pick(poly->trianglesNoNormal.GetCount()))].corners[pick(3)] = std::uint32_t(random());
          else if (poly->triangles.GetCount() != 0)
            poly->triangles[int(pick(poly->triangles.GetCount()))].corners[pick(3)].point = coordinates.GetCount() + pick(4);
          break;
        case 1:
          // The new size is below the old one and may be 0; an array that is already empty stays
          // empty.
          coordinates.SetSize(pick(coordinates.GetCount()));
          break;
        case 2:
          if (coordinates.GetCount() != 0)
            coordinates[int(pick(coordinates.GetCount()))] = specials[pick(6)];
          break;
        default:
          if (poly->ranges.GetCount() != 0)
          {
            ZxTriangleRange& range = poly->ranges[int(pick(poly->ranges.GetCount()))];
            // Adding pick(3) gives 0, 1 or 2, so this step can also leave the range as it was.
            range.last = pick(2) == 0 ? 0xFFFFFFFEu : range.last + pick(3);
          }
          break;
        }
      }
      poly->Invalidate();
      data = poly;
    }
    else
    {
      ZxPtr<ZxStoredSTessData> stored;
      if (form == 0)
        stored = ZxTestMakeStoredTessData(m_sphere);
      else if (form == 1)
        stored = ZxTestMakeRawTessData(m_sphere);
      else
        stored = ZxTestMakeStoredTessData(m_box);
      const int mutations = 1 + int(pick(3));
      for (int m = 0; m < mutations; ++m)
      {
        std::uint32_t recordCount = 0;
        ZxAnySolidFaceTessData* records = Records(*stored, recordCount);
        ZxAnySolidFaceTessData& record = records[pick(recordCount)];
        switch (pick(6))
        {
        case 0:  // an index
          if (stored->entries.GetCount() != 0)
          {
            // All five candidates are built before one is picked, so the draws behind them happen
            // either way. The count is the first offset outside; count - 1 is inside, but the two
            // coordinates after it are not. With an empty pool, count - 1 wraps to 0xFFFFFFFF.
            const std::uint32_t values[] = {std::uint32_t(random()), stored->points.GetCount(),
                                            stored->points.GetCount() - 1, 0xFFFFFFFFu, 3 * pick(40)};
            stored->entries[int(pick(stored->entries.GetCount()))] = values[pick(5)];
          }
          break;
        case 1:  // a count
          if (record.descriptor.GetCount() != 0)
          {
            // The fourth value is 1 to 5 above the first descriptor word, a small overshoot beside
            // the huge ones.
            const std::uint32_t values[] = {std::uint32_t(random()), 0x3FFFFFFFu, 0xFFFFFFFFu,
                                            record.descriptor[0] + 1 + pick(5), 0};
            record.descriptor[int(pick(record.descriptor.GetCount()))] = values[pick(5)];
          }
          break;
        case 2:  // the kind: triangle groups read as strips or fans
        {
          const std::uint16_t kinds[] = {ZxFaceRecordKind_Fans, ZxFaceRecordKind_Strips, 0x33};
          // The descriptor is left alone here, so words written for triangle groups are read under
          // the layout of another kind.
          record.kindWord = kinds[pick(3)];
          break;
        }
        case 3:
          // Either a start anywhere in the 32-bit range or a shift by 1 to 8 entries, which may
          // still lie inside the array but out of step with the triangles.
          record.firstEntry = pick(2) == 0 ? std::uint32_t(random()) : record.firstEntry + 1 + pick(8);
          break;
        case 4:  // cut an array
          if (pick(2) == 0)
            stored->points.SetSize(pick(stored->points.GetCount()));
          else
            stored->entries.SetSize(pick(stored->entries.GetCount()));
          break;
        default:  // a coordinate
          if (stored->points.GetCount() != 0)
            stored->points[int(pick(stored->points.GetCount()))] = specials[pick(6)];
          break;
        }
      }
      data = stored;
    }
    // Mutations can leave valid data, so the expected outcome comes from the reference check,
    // taken before the run. If it reports an error, the four unconditional calls must refuse.
    const bool broken = ZxCheckTessReferences(data.Get()) != 0;
    const Answers a = Run(data.Get());
    if (broken)
    {
      ExpectRefused(a, where);
      ++refused;
    }
    else
    {
      // No status is asserted here: sound references may still come with NaN or infinite
      // coordinates. Getting through Run is the test.
      ++answered;
    }
  }
  // The run covers both outcomes.
  EXPECT_GT(refused, 40);
  // The two counters add up to 240. The lower bounds make the test fail if a change to the
  // mutations leaves nearly all rounds on one side.
  EXPECT_GT(answered, 20);
}
