// The product-structure and set writers, and the physical-properties records.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxModelFile.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxProduct.h>
#include <zx/model/ZxSet.h>

#include "ZxTestMemoryFixture.h"
#include "properties/ZxPhysicalProp.h"
#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxWriterDataProperties.h"

namespace
{
// One context with flags 0 lasts for a whole test and writes through the stream into m_text. Write
// returns only the latest entity's report, so a test can change an entity and write it again.
class ProductReport : public ZxTestMemoryFixture
{
protected:
  std::wstring Write(const ZxStep& entity)
  {
    // Emptying the text first keeps earlier reports out of the result, which the tests compare as
    // a whole.
    m_text.str(L"");
    EXPECT_EQ(ZxWriteEntityProperties(&entity, &m_context), 0);
    return m_text.str();
  }
  std::wostringstream m_text;
  // Members are initialised in the order they are declared: the text has to come before the stream
  // that wraps it, and the stream before the context that is built on it. Reordering them would
  // hand out unconstructed objects.
  ZxosStream m_stream{m_text};
  ZxWriterDataProperties m_context{m_stream, 0};
};
} // namespace

TEST_F(ProductReport, SetsDefinitionsAndRelationships)
{
  ZxPtr<ZxSet> set = new ZxSet;
  // An empty set still writes its count as 0, while a product definition without entities leaves
  // the count line out.
  EXPECT_EQ(Write(*set), L"GEOMETRIC SET\r\nNumber of entities :0\r\n");
  set->Add(ZxPtr<ZxRepresentationItem>(ZxPoint::Create(0, 0, 0)));
  set->Add(ZxPtr<ZxRepresentationItem>(ZxPoint::Create(1, 0, 0)));
  EXPECT_EQ(Write(*set), L"GEOMETRIC SET\r\nNumber of entities :2\r\n");

  ZxPtr<ZxModelFile> file = new ZxModelFile;
  file->informationLines.Add(ZxString(L"made by a test"));
  // The empty line is there to be dropped: the report goes straight from the first line to the
  // second, with the order kept.
  file->informationLines.Add(ZxString(L""));
  file->informationLines.Add(ZxString(L"second line"));
  ZxPtr<ZxProductDefinition> definition = new ZxProductDefinition;
  definition->SetName(ZxString(L"wheel"));
  // No entities: no count line; an empty file name: no "Originating file :", still "Information ".
  definition->modelFile = file.Get();
  EXPECT_EQ(Write(*definition), L"PRODUCT DEFINITION\r\n"
                                L"Name : wheel\r\n"
                                L"Information \r\n"
                                L"made by a test\r\n"
                                L"second line\r\n");
  // The definition refers to this same file object, so naming the file now shows in the next
  // report without setting modelFile again. The added point likewise brings the count line in.
  file->SetFileName(ZxString(L"/data/wheel.model"));
  definition->items.Add(ZxPtr<ZxRepresentationItem>(ZxPoint::Create(0, 0, 1)));
  EXPECT_EQ(Write(*definition), L"PRODUCT DEFINITION\r\n"
                                L"Name : wheel\r\n"
                                L"Number of entities :1\r\n"
                                L"Originating file :/data/wheel.model\r\n"
                                L"Information \r\n"
                                L"made by a test\r\n"
                                L"second line\r\n");

  ZxPtr<ZxProductRelationship> relationship = new ZxProductRelationship;
  // Without a name there is no "Name :" line at all, only the title.
  EXPECT_EQ(Write(*relationship), L"PRODUCT RELATIONSHIP\r\n");
  ZxPtr<ZxCoordinateSystem> system = new ZxCoordinateSystem;
  system->SetName(ZxString(L"world"));
  EXPECT_EQ(Write(*system), L"COORDINATE SYSTEM\r\nName : world\r\n");
}

TEST_F(ProductReport, AnOccurrenceCountsThroughItsPrototypeAndWritesItsAttributesOnce)
{
  ZxPtr<ZxModelFile> file = new ZxModelFile;
  ZxPartDefinition* part = file->AddPartDefinition(new ZxPartDefinition);
  for (int i = 0; i < 3; ++i)
    part->items.Add(ZxPtr<ZxRepresentationItem>(ZxPoint::Create(i, 0, 0)));
  ZxPtr<ZxProductOccurrence> prototype = new ZxProductOccurrence;
  prototype->partDefinition = part;
  prototype->modelFile = file.Get();
  ZxPtr<ZxProductOccurrence> occurrence = new ZxProductOccurrence;
  // The occurrence has neither a part nor a file of its own. The count of 3 is reached through the
  // prototype's part definition, and the "Information " line through the prototype's file, which
  // has no name and so gives no originating file.
  occurrence->prototype = prototype;
  occurrence->SetName(ZxString(L"left wheel"));
  ZxArrayOfModellerAttributes attributes;
  ZxModellerAttribute colour(L"Colour");
  colour.Add(ZxModellerAttributeEntry::Int(L"index", 4));
  attributes.attributes.Add(colour);
  ZxSetModellerAttributes(*occurrence, &attributes);

  const std::wstring text = Write(*occurrence);
  // The attributes come between the name and the count. The bare "\n" after "\r\n" belongs to the
  // expected text, so line ends can't be made uniform without changing this report.
  EXPECT_EQ(text, L"PRODUCT OCCURENCE\r\n"
                  L"Name : left wheel\r\n"
                  L"\r\nAttributes :\r\n\n"
                  L" Colour/index = 4\r\n\r\n"
                  L"Number of entities :3\r\n"
                  L"Information \r\n");
  // The occurrence is not a plain entity for the header: its attributes appear once.
  EXPECT_EQ(text.find(L"Attributes :"), text.rfind(L"Attributes :"));
}

TEST(ZxPhysPropResult, FilledBitsFollowTheSetters)
{
  ZxPtr<ZxPhysPropResult> r = new ZxPhysPropResult(L"block", 1.0);
  // The constructor's unit already counts as filled, so the unit bit is set from the start, while
  // volume and mass read 0.
  EXPECT_EQ(r->FilledEntity(), ZxPhysProp_Unit);
  EXPECT_EQ(r->Unit(), 1.0);
  EXPECT_EQ(r->Volume(), 0.0);
  EXPECT_EQ(r->Mass(), 0.0);
  EXPECT_EQ(std::wstring(r->Name().GetText()), L"block");

  ZxPtr<ZxPhysPropResult> s = new ZxPhysPropResult(L"", 1.0);
  // Init takes back the unit given to the constructor along with its bit, so only the volume bit
  // is set afterwards. The density sets no bit, though it enters the mass: 2 * 3 = 6.
  s->Init();
  s->Volume(2.0);
  s->Density(3.0);
  EXPECT_EQ(s->Mass(), 6.0);
  EXPECT_EQ(s->FilledEntity(), ZxPhysProp_Volume);
  s->Init();  // the density stays
  // Mass follows from volume and density: the density is still 3, but the volume was reset, so the
  // product is 0.
  EXPECT_EQ(s->Mass(), 0.0);
  EXPECT_EQ(s->Density(), 3.0);
  EXPECT_EQ(s->Unit(), -1.0);
  EXPECT_EQ(s->FilledEntity(), 0);

  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // the struct.
  struct Case
  {
    const char* name;
    void (*set)(ZxPhysPropResult&);
    int bit;
  } cases[] = {
    {"surface", [](ZxPhysPropResult& x) { x.Surface(1.0); }, ZxPhysProp_Surface},
    {"projected surface", [](ZxPhysPropResult& x) { x.ProjectedSurface(1.0); }, ZxPhysProp_ProjectedSurface},
    {"gravity centre", [](ZxPhysPropResult& x) { x.GravityCenter(ZxgVector3d(1, 2, 3)); }, ZxPhysProp_GravityCenter},
    {"static moment", [](ZxPhysPropResult& x) { x.StaticMoment(ZxgVector3d(1, 0, 0), ZxgVector3d(0, 1, 0)); }, ZxPhysProp_StaticMoment},
    {"inertia", [](ZxPhysPropResult& x) { x.InertiaTensor(ZxgVector3d(1, 0, 0), ZxgVector3d(0, 1, 0)); }, ZxPhysProp_InertiaTensor},
    {"density", [](ZxPhysPropResult& x) { x.Density(7.0); }, 0},
  };
  for (const Case& c : cases)
  {
    // A new result for each setter, so bits can't pile up from one case to the next; the unit bit
    // comes from the constructor each time. Density expects 0, meaning no bit beyond the unit's.
    ZxPhysPropResult x(L"x", 2.0);
    c.set(x);
    EXPECT_EQ(x.FilledEntity(), ZxPhysProp_Unit | c.bit) << c.name;
  }

  // Principal moments are not supported, even with an inertia tensor.
  ZxPhysPropResult inertia(L"i", 1.0);
  inertia.InertiaTensor(ZxgVector3d(1, 2, 3), ZxgVector3d(4, 5, 6));
  EXPECT_EQ(inertia.InertiaTensor()[1], ZxgVector3d(4, 5, 6));
  // The nines are markers: the refused call must return false and leave the caller's vector
  // untouched.
  ZxgVector3d moments(9, 9, 9);
  ZxgVector3d directions[3];
  EXPECT_FALSE(inertia.PrincipalMoment(moments));
  EXPECT_FALSE(inertia.PrincipalDirOfInertia(directions));
  EXPECT_EQ(moments, ZxgVector3d(9, 9, 9));
  EXPECT_EQ(inertia.ComputePrincipalMoments(), -1);

  // A compute point the directions cannot make keeps the bit as it was.
  ZxPhysPropResult point(L"p", 1.0);
  // (1, 0, 0) and (2, 0, 0) are parallel, so they span no plane and give no frame. The
  // perpendicular pair further down succeeds and sets the bit.
  EXPECT_FALSE(point.ComputePoint(ZxgVector3d(1, 1, 1), ZxgVector3d(1, 0, 0), ZxgVector3d(2, 0, 0)));
  EXPECT_EQ(point.FilledEntity(), ZxPhysProp_Unit);
  EXPECT_TRUE(point.ComputePoint(ZxgVector3d(1, 1, 1), ZxgVector3d(0, 1, 0), ZxgVector3d(0, 0, 1)));
  EXPECT_EQ(point.FilledEntity(), ZxPhysProp_Unit | ZxPhysProp_ComputePoint);
  EXPECT_EQ(point.ComputePoint().location, ZxgVector3d(1, 1, 1));

  // Copies share the name.
  ZxPhysPropResult copy(point);
  EXPECT_EQ(copy.FilledEntity(), point.FilledEntity());
  EXPECT_EQ(point.Name().GetReferenceCount(), 2u);
  // Assigning a result to itself must neither release the shared name nor count it twice, so the
  // two holders stay two.
  copy = copy;
  EXPECT_EQ(point.Name().GetReferenceCount(), 2u);
}

TEST(ZxPhysicalProp, ComputePropertiesTakesTheCallersResults)
{
  ZxPhysicalProp holder;
  // The answer is a status code and not a truth value: -1 means no results yet and 0 means there
  // are some.
  EXPECT_EQ(holder.HasResults(), -1);
  EXPECT_EQ(holder.GetUnit(), 1.0);
  EXPECT_EQ(holder.GetModelScale(), 1.0);
  ZxSArray<ZxPtr<ZxPhysPropResult>> results;
  for (int i = 0; i < 3; ++i)
    results.Add(ZxPtr<ZxPhysPropResult>(new ZxPhysPropResult(L"r", 1.0)));
  // Both inputs are empty and the call still succeeds; what the holder ends up with is the
  // caller's three results.
  const ZxSArray<ZxPtr<ZxRepresentationItem>> items;
  const ZxSArray<const ZxModelFile*> files;
  EXPECT_EQ(holder.ComputeProperties(items, files, results), 0);
  EXPECT_EQ(results.GetCount(), 3u);
  ASSERT_EQ(holder.GetResults().GetCount(), 3u);
  // The caller's array keeps its entries and the holder takes its own reference to the same
  // objects: 1 + 1 = 2. The copied holder below shares them too, which makes 3.
  EXPECT_EQ(results[0]->GetReferenceCount(), 2u);
  EXPECT_EQ(holder.HasResults(), 0);
  const ZxPhysicalProp copy(holder);
  EXPECT_EQ(results[2]->GetReferenceCount(), 3u);
  holder.SetUnitAndScaleModel(25.4, 2.0);
  EXPECT_EQ(holder.GetUnit(), 25.4);
  EXPECT_EQ(holder.GetModelScale(), 2.0);
}
