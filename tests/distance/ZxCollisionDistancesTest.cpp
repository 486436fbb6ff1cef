// The collision-distance mode of the model pairs: the face pairs of two bodies between the contact
// limit and the safety distance, refined exactly for B-rep models (exact boxes), answered from the
// tessellation for poly-B-rep models, the faces asked for, one solid inside the other, interrupts;
// and the exact walk over a candidate list on scripted faces.
#include <cfloat>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <zx/brep/ZxFaceMap.h>
#include <zx/model/ZxPoint.h>

#include "ZxFakeBrep.h"
#include "ZxOccTestModels.h"
#include "ZxTestMemory.h"
#include "ZxTestMeshes.h"
#include "ZxDistanceTestItems.h"
#include "distance/ZxCollisionDistances.h"
#include "distance/ZxDistance.h"
#include "distance/ZxDistanceProgress.h"
#include "distance/ZxMultiTessPointer.h"

namespace
{
int g_interrupt = 0;
int g_peeks = 0;
int g_raiseAtPeek = -1;
int g_steps = 0;

void CountingPeek()
{
  ++g_peeks;
  if (g_peeks == g_raiseAtPeek)
    g_interrupt = 1;
}

void CountStep(int)
{
  ++g_steps;
}

// The interrupt raised at the given peek (1, 2, ...; -1: never), the counters reset.
void InstallInterruptAt(int peek)
{
  g_interrupt = 0;
  g_peeks = 0;
  g_steps = 0;
  g_raiseAtPeek = peek;
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.InterruptFlag = &g_interrupt;
  block.ProgressStep = &CountStep;
  ASSERT_EQ(DistanceSetIoAndProgress(block, &CountingPeek), 0);
}


// An exact box with its tessellation, its face map and a tessellation pointer.
struct ExactBody
{
  ExactBody(const ZxgVector3d& min, const ZxgVector3d& max, ZxCartesianTransformation3d* placement = nullptr)
  {
    ZxOccItemOptions options;
    options.chordHeight = 0.01;
    options.placement = placement;
    model = OccBoxItem(min, max, options);
    EXPECT_FALSE(model.IsNull());
    map = new ZxFaceMap(model.Get(), placement, 1e-7, nullptr);
    pointer = ZxTestPointer(model->GetTessellation().Get());
  }
  ExactBody(const ExactBody&) = delete;
  ExactBody& operator=(const ExactBody&) = delete;

  // The face whose tessellation box reaches at most (axis < 0) or at least (axis >= 0) value along
  // the axis |axis| - 1, in the body's own frame.
  int FaceAt(int axis, double value) const
  {
    ZxOneAnyTessDataPointer faces(pointer.Get());
    ZxSArray<ZxgBoundingBox> boxes;
    EXPECT_EQ(faces.ComputeFaceBoxes(boxes, nullptr, nullptr), 0);
    const int i = std::abs(axis) - 1;
    for (std::uint32_t f = 0; f < boxes.GetCount(); ++f)
    {
      const ZxgBoundingBox& box = boxes[int(f)];
      if (std::fabs(box.min[i] - value) < 1e-6 && std::fabs(box.max[i] - value) < 1e-6)
        return int(f);
    }
    ADD_FAILURE() << "no face at " << value;
    return -1;
  }

  ZxPtr<ZxBrepModel> model;
  ZxPtr<ZxFaceMap> map;
  ZxPtr<ZxAnyTessDataPointer> pointer;
};

// A tessellated box as a poly-B-rep model with its pointer.
struct MeshBody
{
  MeshBody(const ZxgVector3d& min, const ZxgVector3d& max)
  {
    const ZxTestMesh mesh = ZxTestBoxMesh(min, max);
    item = ZxTestMakePolyBrepItem(mesh);
    tess = ZxTestMakeStoredTessData(mesh);
    pointer = ZxTestPointer(tess.Get());
  }
  ZxPtr<ZxPolyBrepModel> item;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tess;
  ZxPtr<ZxAnyTessDataPointer> pointer;
};

class CollisionDistancesTest : public ::testing::Test
{
protected:
  void SetUp() override { InstallInterruptAt(-1); }
  void TearDown() override { InstallInterruptAt(-1); }

  // The parameters of the mode: linear tolerance 1e-7, a contact limit, a safety distance and a
  // global tessellation error.
  static ZxDistanceParameters Collision(double contact, double safety, double tessError, bool stop = false)
  {
    ZxDistanceParameters parameters(1e-7);
    parameters.SetCheckCollisionDistances(true, safety, contact, tessError, stop);
    return parameters;
  }

  int Run(zxtest::ZxDistanceProbe& probe, const ZxDistanceParameters& parameters, ZxFaceMap* map1, ZxFaceMap* map2,
          const ZxAnyTessDataPointer* any1, const ZxAnyTessDataPointer* any2,
          ZxCartesianTransformation3d* placement1 = nullptr, ZxCartesianTransformation3d* placement2 = nullptr)
  {
    probe.SetParameters(parameters);
    return probe.ComputeCollisionDistances(map1, map2, 1, any1, any2, placement1, placement2, -1, -1);
  }

  ZxTestMemoryBalance balance;
};

// Box 2 stands 0.15 beyond the +x face of the unit box, 0.1 narrower on each side: its faces are
// 0.15 from that face and 0.18 from the unit box's other faces next to it.
const ZxgVector3d kMin2(1.15, 0.1, 0.1), kMax2(2.15, 0.9, 0.9);

TEST_F(CollisionDistancesTest, BoxesInTheBandAreMeasuredExactlyAndSorted)
{
  ZxPtr<ZxCartesianTransformation3d> far =
    ZxTestPlacement(ZxgVector3d(0.2, -0.4, 1), 0.015, ZxgVector3d(-3000, 12000, 450));
  for (ZxCartesianTransformation3d* placement : {static_cast<ZxCartesianTransformation3d*>(nullptr), far.Get()})
  {
    SCOPED_TRACE(placement != nullptr ? "placed far from the origin" : "at the origin");
    const ExactBody box1(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), placement);
    const ExactBody box2(kMin2, kMax2, placement);
    for (bool swap : {false, true})
    {
      zxtest::ZxDistanceProbe probe(*box1.model, *box2.model);
      ZxDistanceParameters parameters = Collision(0.1, 0.2, 0.01);
      parameters.SetSwap12(swap);
      InstallInterruptAt(-1);
      ASSERT_EQ(Run(probe, parameters, box1.map.Get(), box2.map.Get(), box1.pointer.Get(), box2.pointer.Get(),
                    placement, placement),
                0);
      EXPECT_EQ(g_steps, 1);
      ASSERT_EQ(probe.Results().GetCount(), 1u);
      const ZxDistanceResult& result = probe.Results()[0];
      EXPECT_NEAR(result.Result(), 0.15, 1e-7);
      ASSERT_FALSE(result.CollisionResult().IsNull());
      EXPECT_EQ(result.CollisionResult()->CollisionKind(), 0);
      const ZxArrayOfDistances& list = result.CollisionResult()->ArrayOfDistances();
      ASSERT_GE(list.Size(), 2u);
      EXPECT_EQ(list[0].flags, ZxFacePairExactDistance);
      EXPECT_EQ(list[0].lowerBound, result.Result());
      int exact = 0, kept = 0;
      for (std::uint32_t i = 0; i < list.Size(); ++i)
      {
        const ZxFacePairDistance& record = list[int(i)];
        if (i > 0)
        {
          EXPECT_LE(list[int(i) - 1].lowerBound, record.lowerBound) << "sorted by exact distance";
        }
        if (record.distance <= 0.15 + 0.01 + 1e-9)
        {
          ++exact;
          EXPECT_EQ(record.flags, ZxFacePairExactDistance) << i;
          EXPECT_NEAR(record.lowerBound, 0.15, 1e-7) << i;
          EXPECT_NEAR((record.pointA - record.pointB).Length(), record.lowerBound, 1e-12);
        }
        else
        {
          ++kept;
          EXPECT_NE(record.flags, ZxFacePairExactDistance) << i;
          EXPECT_EQ(record.lowerBound, DBL_MAX) << "beyond the walk bound the mesh values stay";
          EXPECT_NEAR(record.distance, std::sqrt(0.15 * 0.15 + 0.1 * 0.1), 1e-5) << i;
        }
      }
      // The +x face of box 1 against the five faces of box 2 next to it; its other faces at 0.18.
      EXPECT_EQ(exact, 5);
      EXPECT_GT(kept, 0);
      // Result1 lies on the caller's second item: box 2 (x = 1.15) unless the pair was swapped.
      ZxgVector3d on2 = zxtest::WitnessOf(swap ? result.Result2() : result.Result1());
      ZxgVector3d on1 = zxtest::WitnessOf(swap ? result.Result1() : result.Result2());
      EXPECT_NEAR((on2 - list[0].pointB).Length(), 0.0, 1e-12);
      EXPECT_NEAR((on1 - list[0].pointA).Length(), 0.0, 1e-12);
      if (placement == nullptr)
      {
        EXPECT_NEAR(on1.x, 1.0, 1e-7);
        EXPECT_NEAR(on2.x, 1.15, 1e-7);
      }
    }
  }
}

TEST_F(CollisionDistancesTest, TheBandLimitsChooseThePairs)
{
  const ExactBody box1(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const ExactBody box2(kMin2, kMax2);
  struct Case
  {
    double contact, safety;
    bool result;
  };
  // A safety distance of 0 or below sets no upper limit: the contact limit bounds the band then.
  const std::vector<Case> cases = {{0.2, 0.0, true}, {0.2, -1.0, true}, {0.05, 0.1, false}, {0.05, 0.0, false}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.contact);
    SCOPED_TRACE(c.safety);
    zxtest::ZxDistanceProbe probe(*box1.model, *box2.model);
    ASSERT_EQ(Run(probe, Collision(c.contact, c.safety, 0.01), box1.map.Get(), box2.map.Get(), box1.pointer.Get(),
                  box2.pointer.Get()),
              0);
    ASSERT_EQ(probe.Results().GetCount(), c.result ? 1u : 0u);
    if (c.result)
    {
      EXPECT_NEAR(probe.Results()[0].Result(), 0.15, 1e-7);
    }
  }
}

TEST_F(CollisionDistancesTest, NamedFacesKeepOnlyTheirPairs)
{
  const ExactBody box1(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const ExactBody box2(kMin2, kMax2);
  const int back1 = box1.FaceAt(-1, 0.0);  // x = 0, 1.15 from box 2
  const int front2 = box2.FaceAt(1, 2.15);  // x = 2.15, 2.15 from box 1's x = 0 face
  const int side2 = box2.FaceAt(2, 0.9);  // y = 0.9
  ASSERT_GE(back1, 0);
  ASSERT_GE(front2, 0);
  struct Case
  {
    int face1, face2;
    double expected;
  };
  const std::vector<Case> cases = {{back1, -1, 1.15}, {back1, front2, 2.15}, {-1, front2, 1.15}, {-1, side2, 0.15}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.face1);
    SCOPED_TRACE(c.face2);
    zxtest::ZxDistanceProbe probe(*box1.model, *box2.model);
    ZxDistanceParameters parameters = Collision(0.1, 3.0, 0.01);
    parameters.SetFaceIndex1(c.face1);
    parameters.SetFaceIndex2(c.face2);
    ASSERT_EQ(Run(probe, parameters, box1.map.Get(), box2.map.Get(), box1.pointer.Get(), box2.pointer.Get()), 0);
    ASSERT_EQ(probe.Results().GetCount(), 1u);
    EXPECT_NEAR(probe.Results()[0].Result(), c.expected, 1e-7);
    const ZxArrayOfDistances& list = probe.Results()[0].CollisionResult()->ArrayOfDistances();
    ASSERT_GT(list.Size(), 0u);
    for (std::uint32_t i = 0; i < list.Size(); ++i)
    {
      EXPECT_TRUE(c.face1 < 0 || list[int(i)].faceA == c.face1) << i;
      EXPECT_TRUE(c.face2 < 0 || list[int(i)].faceB == c.face2) << i;
    }
  }
}

TEST_F(CollisionDistancesTest, TessellationAnswersWithoutExactFaces)
{
  // Two meshes (no face maps), and exact maps whose models keep their tessellation distance or
  // whose faces can never be measured: the nearest band pair as the search measured it.
  const MeshBody mesh1(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const MeshBody mesh2(kMin2, kMax2);

  class TessellationModel : public ZxFakeBrepModel
  {
  public:
    TessellationModel() : ZxFakeBrepModel(6) {}
    bool UseTessellationDistance() const override { return true; }
  };
  ZxPtr<ZxFakeBrepModel> keeps(new TessellationModel());
  ZxPtr<ZxFakeBrepModel> unmeasured1(new ZxFakeBrepModel(6));
  ZxPtr<ZxFakeBrepModel> unmeasured2(new ZxFakeBrepModel(6));
  ZxFaceMap keepsMap(keeps.Get(), nullptr, 1e-7, nullptr);
  ZxFaceMap map1(unmeasured1.Get(), nullptr, 1e-7, nullptr);
  ZxFaceMap map2(unmeasured2.Get(), nullptr, 1e-7, nullptr);
  struct Case
  {
    const char* what;
    ZxFaceMap* map1;
    ZxFaceMap* map2;
    bool tried;
  };
  const std::vector<Case> cases = {{"meshes", nullptr, nullptr, false},
                                   {"a model that keeps its tessellation distance", &map1, &keepsMap, false},
                                   {"no face pair measurable", &map1, &map2, true}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    unmeasured1->faceDistanceFaces.clear();
    zxtest::ZxDistanceProbe probe(*mesh1.item, *mesh2.item);
    ASSERT_EQ(Run(probe, Collision(0.1, 0.2, 0.01), c.map1, c.map2, mesh1.pointer.Get(), mesh2.pointer.Get()), 0);
    EXPECT_EQ(unmeasured1->faceDistanceFaces.empty(), !c.tried);
    ASSERT_EQ(probe.Results().GetCount(), 1u);
    const ZxDistanceResult& result = probe.Results()[0];
    EXPECT_NEAR(result.Result(), 0.15, 1e-6);
    const ZxArrayOfDistances& list = result.CollisionResult()->ArrayOfDistances();
    ASSERT_GT(list.Size(), 1u);
    EXPECT_EQ(result.Result(), list[0].distance);
    EXPECT_NEAR((zxtest::WitnessOf(result.Result1()) - list[0].pointB).Length(), 0.0, 1e-12);
    EXPECT_NEAR((zxtest::WitnessOf(result.Result2()) - list[0].pointA).Length(), 0.0, 1e-12);
    for (std::uint32_t i = 0; i < list.Size(); ++i)
    {
      EXPECT_NE(list[int(i)].flags, ZxFacePairExactDistance);
      EXPECT_TRUE(i == 0 || list[int(i) - 1].distance <= list[int(i)].distance) << "nearest first";
    }
  }
}

TEST_F(CollisionDistancesTest, OneSolidInsideTheOtherAnswersAContactOfZero)
{
  const ExactBody outer(ZxgVector3d(0, 0, 0), ZxgVector3d(10, 10, 10));
  const ExactBody inner(ZxgVector3d(4, 4, 4), ZxgVector3d(6, 6, 6));
  const ExactBody apart(ZxgVector3d(20, 0, 0), ZxgVector3d(22, 2, 2));
  const MeshBody meshOuter(ZxgVector3d(0, 0, 0), ZxgVector3d(10, 10, 10));
  const MeshBody meshInner(ZxgVector3d(4, 4, 4), ZxgVector3d(6, 6, 6));
  struct Case
  {
    const char* what;
    const ZxRepresentationItem& item1;
    const ZxRepresentationItem& item2;
    ZxFaceMap* map1;
    ZxFaceMap* map2;
    const ZxAnyTessDataPointer* any1;
    const ZxAnyTessDataPointer* any2;
    bool inside;
  };
  const std::vector<Case> cases = {
    {"exact, inner first", *inner.model, *outer.model, inner.map.Get(), outer.map.Get(), inner.pointer.Get(),
     outer.pointer.Get(), true},
    {"exact, outer first", *outer.model, *inner.model, outer.map.Get(), inner.map.Get(), outer.pointer.Get(),
     inner.pointer.Get(), true},
    {"meshes", *meshInner.item, *meshOuter.item, nullptr, nullptr, meshInner.pointer.Get(), meshOuter.pointer.Get(),
     true},
    {"apart", *inner.model, *apart.model, inner.map.Get(), apart.map.Get(), inner.pointer.Get(), apart.pointer.Get(),
     false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    zxtest::ZxDistanceProbe probe(c.item1, c.item2);
    ASSERT_EQ(Run(probe, Collision(0.1, 0.2, 0.01), c.map1, c.map2, c.any1, c.any2), 0);
    if (!c.inside)
    {
      EXPECT_EQ(probe.Results().GetCount(), 0u);
      continue;
    }
    ASSERT_EQ(probe.Results().GetCount(), 1u);
    const ZxDistanceResult& result = probe.Results()[0];
    EXPECT_EQ(result.Result(), 0.0);
    EXPECT_TRUE(result.Result1().IsNull());
    EXPECT_TRUE(result.Result2().IsNull());
    ASSERT_FALSE(result.CollisionResult().IsNull());
    const int kind = result.CollisionResult()->CollisionKind();
    EXPECT_TRUE(kind == 6 || kind == 7) << kind;
    EXPECT_EQ(result.CollisionResult()->ArrayOfDistances().Size(), 0u);
    for (ZxMemoryManageableObject* record : {result.CollisionResult()->Boxes1(), result.CollisionResult()->Boxes2()})
    {
      const auto* boxes = dynamic_cast<const ZxCollisionDistanceBoxes*>(record);
      ASSERT_NE(boxes, nullptr);
      EXPECT_EQ(boxes->faceBoxes.GetCount(), 6u);
      EXPECT_TRUE(boxes->totalBox.IsValid());
    }
  }
}

TEST_F(CollisionDistancesTest, InterruptsAndMissingTessellationsAnswerFailure)
{
  const ExactBody box1(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const ExactBody box2(kMin2, kMax2);
  {
    zxtest::ZxDistanceProbe probe(*box1.model, *box2.model);
    EXPECT_EQ(Run(probe, Collision(0.1, 0.2, 0.01), box1.map.Get(), box2.map.Get(), nullptr, box2.pointer.Get()), -1);
    EXPECT_EQ(Run(probe, Collision(0.1, 0.2, 0.01), box1.map.Get(), box2.map.Get(), box1.pointer.Get(), nullptr), -1);
    EXPECT_EQ(probe.Results().GetCount(), 0u);
  }
  // Count the peeks of an undisturbed run, then raise the interrupt at each of them in turn: the
  // band search's, the exact walk's before a record, and those inside a measurement (the last
  // one included) all answer -1 with no result.
  InstallInterruptAt(-1);
  {
    zxtest::ZxDistanceProbe probe(*box1.model, *box2.model);
    ASSERT_EQ(Run(probe, Collision(0.1, 0.2, 0.01), box1.map.Get(), box2.map.Get(), box1.pointer.Get(),
                  box2.pointer.Get()),
              0);
  }
  const int peeks = g_peeks;
  ASSERT_GT(peeks, 4);
  for (int peek = 1; peek <= peeks; ++peek)
  {
    SCOPED_TRACE(peek);
    InstallInterruptAt(peek);
    zxtest::ZxDistanceProbe probe(*box1.model, *box2.model);
    EXPECT_EQ(Run(probe, Collision(0.1, 0.2, 0.01), box1.map.Get(), box2.map.Get(), box1.pointer.Get(),
                  box2.pointer.Get()),
              -1);
    EXPECT_EQ(probe.Results().GetCount(), 0u);
  }
}

// ---- the exact walk over a candidate list ------------------------------------------------------

class CollisionWalkTest : public CollisionDistancesTest
{
protected:
  // Records at the given tessellation distances, record i on faces (i, i), as the band-face
  // search leaves them; exact answers: face i of model 1 against face i of model 2 at exact[i]
  // (negative: the kernel fails for that pair).
  void Prepare(const std::vector<double>& distances, const std::vector<double>& exact)
  {
    model1 = new ZxFakeBrepModel(int(distances.size()));
    model2 = new ZxFakeBrepModel(int(distances.size()));
    list = ZxArrayOfDistances(1);
    for (std::size_t i = 0; i < distances.size(); ++i)
    {
      ZxFacePairDistance record;
      record.distance = distances[i];
      record.faceA = int(i);
      record.faceB = int(i);
      record.flags = ZxFacePairKept | ZxFacePairMeasured;
      record.pointA = ZxgVector3d(double(i), 0, 0);
      record.pointB = ZxgVector3d(double(i), 0, distances[i]);
      list.Records().Add(record);
    }
    for (std::size_t i = 0; i < exact.size(); ++i)
    {
      ZxFakeDistanceAnswer answer;
      if (exact[i] < 0)
        answer.status = -1;
      answer.points = {ZxgVector3d(double(i), 1, 0), ZxgVector3d(double(i), 1, std::fabs(exact[i]))};
      model1->ScriptFaceDistance(int(i), int(i), answer);
    }
  }

  int Walk(const ZxDistanceParameters& parameters, int faceIndex1 = -1, int faceIndex2 = -1)
  {
    ZxFaceMap map1(model1.Get(), nullptr, 1e-7, nullptr);
    ZxFaceMap map2(model2.Get(), nullptr, 1e-7, nullptr);
    zxtest::ZxDistanceProbe probe(*model1, *model2);
    probe.SetParameters(parameters);
    return probe.ComputeRealMinimumDistancesForCollision(list, map1, map2, faceIndex1, faceIndex2, 0.0, found, distance,
                                                         point1, point2);
  }

  std::vector<std::pair<int, int>> Measured() const { return model1->faceDistanceFaces; }

  ZxPtr<ZxFakeBrepModel> model1, model2;
  ZxArrayOfDistances list{1};
  bool found = false;
  double distance = 0.0;
  ZxgVector3d point1, point2;
};

TEST_F(CollisionWalkTest, MeasuresWithinTheFirstDistanceAndTheTessellationError)
{
  // First at 2.0, error 0.1: records up to 2.1 are measured, the one at 2.2 keeps its values.
  Prepare({2.0, 2.05, 2.09, 2.2}, {1.99, 1.95, 2.08, 2.15});
  ASSERT_EQ(Walk(Collision(0.1, 3.0, 0.1)), 0);
  EXPECT_EQ(Measured(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}));
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(distance, 1.95);
  EXPECT_EQ(point1.x, 1.0);
  EXPECT_EQ(point2.z, 1.95);
  const std::vector<int> order = {1, 0, 2, 3};
  for (std::size_t i = 0; i < order.size(); ++i)
  {
    const ZxFacePairDistance& record = list[int(i)];
    EXPECT_EQ(record.faceA, order[i]) << i;
    if (i < 3)
    {
      EXPECT_EQ(record.flags, ZxFacePairExactDistance);
      EXPECT_EQ(record.pointA.y, 1.0) << "the exact witnesses replace the search's";
    }
    else
    {
      EXPECT_EQ(record.flags, ZxFacePairKept | ZxFacePairMeasured);
      EXPECT_EQ(record.lowerBound, DBL_MAX);
      EXPECT_EQ(record.pointB.z, 2.2);
    }
  }
}

TEST_F(CollisionWalkTest, StopsEarlySkipsFailuresAndMeasuresTheNamedFaces)
{
  {
    SCOPED_TRACE("early stop below the linear tolerance");
    Prepare({1.0, 1.01, 1.02}, {5e-8, 0.9, 0.8});
    ASSERT_EQ(Walk(Collision(0.1, 3.0, 0.1, true)), 0);
    EXPECT_EQ(Measured().size(), 1u);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(distance, 5e-8);
    // Without the early stop every record in reach is measured.
    Prepare({1.0, 1.01, 1.02}, {5e-8, 0.9, 0.8});
    ASSERT_EQ(Walk(Collision(0.1, 3.0, 0.1, false)), 0);
    EXPECT_EQ(Measured().size(), 3u);
  }
  {
    SCOPED_TRACE("a failed pair keeps the search's values");
    Prepare({1.0, 1.01}, {-0.5, 0.9});
    ASSERT_EQ(Walk(Collision(0.1, 3.0, 0.1)), 0);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(distance, 0.9);
    EXPECT_EQ(list[1].faceA, 0);
    EXPECT_EQ(list[1].flags, ZxFacePairKept | ZxFacePairMeasured);
    EXPECT_EQ(list[1].distance, 1.0);
  }
  {
    SCOPED_TRACE("nothing measurable");
    Prepare({1.0, 1.01}, {-0.5, -0.9});
    ASSERT_EQ(Walk(Collision(0.1, 3.0, 0.1)), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(distance, DBL_MAX);
  }
  {
    SCOPED_TRACE("named faces");
    // Faces named by the request are measured for every record: face 2 of model 1 against the
    // record's face of model 2 (only (2, 2) is scripted).
    Prepare({1.0, 1.01, 1.02}, {0.5, 0.6, 0.7});
    ASSERT_EQ(Walk(Collision(0.1, 3.0, 0.1), 2, -1), 0);
    EXPECT_EQ(Measured(), (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(distance, 0.7);
  }
  {
    SCOPED_TRACE("an empty list");
    Prepare({}, {});
    ASSERT_EQ(Walk(Collision(0.1, 3.0, 0.1)), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(distance, DBL_MAX);
  }
}

TEST_F(CollisionWalkTest, AnInterruptAnywhereInTheWalkAnswersFailure)
{
  // Two records in reach: peeks 1 (before record 0), 2-4 (its measurement), 5 (before record 1),
  // 6-8 (the last measurement).
  for (int peek = 1; peek <= 9; ++peek)
  {
    SCOPED_TRACE(peek);
    InstallInterruptAt(peek);
    Prepare({1.0, 1.01}, {0.9, 0.8});
    const int status = Walk(Collision(0.1, 3.0, 0.1));
    EXPECT_EQ(status, peek <= 8 ? -1 : 0);
  }
}
} // namespace
