// The reference check of tessellations: every valid form passes, and each way a record, an entry
// or a triangle can point outside its arrays is refused.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"

#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessReferences.h>

namespace
{
class TessReferences : public ZxTestMemoryFixture
{
};

// The cases below depend on this box's sizes: its eight corners fill 24 floats in a shared pool,
// so 3 * 8 is the first point offset outside it.
ZxTestMesh Box()
{
  return ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
}
} // namespace

TEST_F(TessReferences, EveryValidFormPasses)
{
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(1, -2, 0.5), 2.0, 8, 5);
  // The last entry has no face records at all, which must pass just like the filled forms.
  const ZxPtr<ZxAnyTessData> forms[] = {
    ZxTestMakeStoredTessData(sphere),     ZxTestMakeRawTessData(sphere),
    ZxTestMakePolyBrepData(sphere, false), ZxTestMakePolyBrepData(sphere, true),
    ZxTestMakeStripTessData(4, 3, 1.0, 2.0), ZxTestMakeFanTessData(2.0, 7, false),
    ZxTestMakeFanTessData(2.0, 7, true),  new ZxStoredArrayOfSolidFaceTessData,
  };
  for (const ZxPtr<ZxAnyTessData>& data : forms)
  {
    EXPECT_EQ(ZxCheckTessReferences(data.Get()), 0) << data->GetType();
    // Both overloads of the check are exercised, on the data itself and on a pointer object that
    // refers to it, and they have to agree.
    const ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(data.Get());
    EXPECT_EQ(ZxCheckTessReferences(pointer.Get()), 0) << data->GetType();
  }
  const ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(sphere);
  // The array's faces are checked one at a time, each as a tessellation of its own.
  for (const ZxPtr<ZxTessData>& face : array->elements)
    EXPECT_EQ(ZxCheckTessReferences(face.Get()), 0);
  // The casts choose the overload, since a bare nullptr would fit both. Null data, a null pointer
  // object and a pointer object referring to nothing all pass, because they hold no reference that
  // could be wrong.
  EXPECT_EQ(ZxCheckTessReferences(static_cast<const ZxAnyTessData*>(nullptr)), 0);
  EXPECT_EQ(ZxCheckTessReferences(static_cast<const ZxAnyTessDataPointer*>(nullptr)), 0);
  ZxAnyTessDataPointer empty;
  EXPECT_EQ(ZxCheckTessReferences(&empty), 0);
}

TEST_F(TessReferences, ReferencesOutsideTheirArraysAreRefused)
{
  using Stored = ZxStoredArrayOfSolidFaceTessData;
  struct Case
  {
    const char* name;
    // A factory rather than finished data: each case builds its own tessellation when the loop
    // reaches it, so one breakage can't carry over into the next.
    std::function<ZxPtr<ZxAnyTessData>()> make;
  };
  // Each case breaks one reference of a valid tessellation.
  auto stored = [](const std::function<void(Stored&)>& breakIt) {
    // The breakage is applied while the pointer still has the concrete type, because the returned
    // base pointer no longer gives access to the arrays.
    ZxPtr<Stored> data = ZxTestMakeStoredTessData(Box());
    breakIt(*data);
    return ZxPtr<ZxAnyTessData>(data);
  };
  // The flag selects between one normal for the whole fan and normals per vertex, which lay out
  // the entries differently, so the count has to be checked in both layouts.
  auto fan = [](bool singleNormal, const std::function<void(Stored&)>& breakIt) {
    ZxPtr<Stored> data = ZxTestMakeFanTessData(2.0, 7, singleNormal);
    breakIt(*data);
    return ZxPtr<ZxAnyTessData>(data);
  };
  auto strips = [](const std::function<void(Stored&)>& breakIt) {
    ZxPtr<Stored> data = ZxTestMakeStripTessData(4, 3, 1.0, 2.0);
    breakIt(*data);
    return ZxPtr<ZxAnyTessData>(data);
  };
  // The flag also decides which array a case must edit: triangles with normals, trianglesNoNormal
  // without.
  auto poly = [](bool withNormals, const std::function<void(ZxPolyBrepData&)>& breakIt) {
    ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(Box(), withNormals);
    breakIt(*data);
    // Follows the edit, because breakIt writes to the records and the pool directly.
    data->Invalidate();
    return ZxPtr<ZxAnyTessData>(data);
  };
  // The cases come in two kinds. Some miss by the smallest step: an offset of count - 1 lies
  // inside the pool itself, but its y and z do not, and a pool cut to 21 floats keeps seven of
  // eight points. The others use values near the 32-bit limit, where careless arithmetic wraps:
  // 0xFFFFFFFD + 3 is 0 in 32 bits and would look like a valid end. Bounds therefore have to be
  // compared without overflow.
  const Case cases[] = {
    // A point offset one float short of a whole point, and the first offset past the pool.
    {"point offset at the last float", [&] { return stored([](Stored& d) { d.entries[1] = d.points.GetCount() - 1; }); }},
    {"point offset past the pool", [&] { return stored([](Stored& d) { d.entries[2] = d.points.GetCount(); }); }},
    {"point offset near 2^32", [&] { return stored([](Stored& d) { d.entries[3] = 0xFFFFFFFDu; }); }},
    {"normal offset past the normals", [&] { return stored([](Stored& d) { d.entries[0] = d.normals.GetCount(); }); }},
    {"pool cut short", [&] { return stored([](Stored& d) { d.points.SetSize(d.points.GetCount() - 3); }); }},
    {"entries cut short", [&] { return stored([](Stored& d) { d.entries.SetSize(d.entries.GetCount() - 1); }); }},
    {"first entry past the end", [&] { return stored([](Stored& d) { d.faces[5].firstEntry = d.entries.GetCount(); }); }},
    {"first entry near 2^32", [&] { return stored([](Stored& d) { d.faces[0].firstEntry = 0xFFFFFFF0u; }); }},
    {"one triangle more", [&] { return stored([](Stored& d) { d.faces[5].descriptor[0] += 1; }); }},
    {"a huge triangle count", [&] { return stored([](Stored& d) { d.faces[0].descriptor[0] = 0x7FFFFFFFu; }); }},
    {"fan count one more", [&] { return fan(false, [](Stored& d) { d.faces[0].descriptor[1] += 1; }); }},
    {"fan count huge, one normal",
     [&] { return fan(true, [](Stored& d) { d.faces[0].descriptor[1] = 0x3FFFFFFFu | ZxFaceRecordFanSingleNormal; }); }},
    {"fan count huge", [&] { return fan(false, [](Stored& d) { d.faces[0].descriptor[1] = 0xBFFFFFFFu; }); }},
    {"fan normal past the normals", [&] { return fan(true, [](Stored& d) { d.entries[0] = 3; }); }},
    {"strip count huge", [&] { return strips([](Stored& d) { d.faces[0].descriptor[1] = 0xFFFFFFFFu; }); }},
    {"polybrep corner past the pool", [&] { return poly(false, [](ZxPolyBrepData& d) { d.trianglesNoNormal[4].corners[2] = 3 * 8; }); }},
    {"polybrep normal past the normals", [&] { return poly(true, [](ZxPolyBrepData& d) { d.triangles[0].corners[1].normal = 3 * 12; }); }},
    {"polybrep pool cut short", [&] { return poly(false, [](ZxPolyBrepData& d) { d.pool->GetCoordinatesForWriting().SetSize(21); }); }},
  };
  for (const Case& c : cases)
  {
    const ZxPtr<ZxAnyTessData> data = c.make();
    EXPECT_EQ(ZxCheckTessReferences(data.Get()), -1) << c.name;
    // Wrapping the same broken data must not hide the fault from the check.
    const ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(data.Get());
    EXPECT_EQ(ZxCheckTessReferences(pointer.Get()), -1) << c.name;
  }

  // A face of an array of tessellations whose corner lies past the shared pool.
  const ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(Box());
  // The cast is unchecked and relies on the helper filling the array with ZxSolidFaceTessData
  // elements.
  auto* face = static_cast<ZxSolidFaceTessData*>(array->elements[2].Get());
  // Valid offsets run from 0 to 21 in steps of 3, so 24 is the first one outside. The limit is the
  // shared pool's size, not the number of points this face uses.
  face->triangles[1].corners[0].point = 3 * 8;
  EXPECT_EQ(ZxCheckTessReferences(face), -1);
}
