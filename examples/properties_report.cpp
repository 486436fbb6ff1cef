// A host prints the properties report of a small product: a product definition from a model
// file, two occurrences of one part (the second repeats the first through a prototype), modeller
// attributes, a feature parameter tree and a fillet; then, in full detail, the items of the part:
// an exact box with rounded edges, a constructive cone, a point and a curve item; and last the
// box of the selection in words. The report is wide text; the host writes it out as UTF-8.
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string>

#include <zx/curves/ZxgLine.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxFeatureParameters.h>
#include <zx/model/ZxFeatures.h>
#include <zx/model/ZxModelFile.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxProduct.h>
#include <zx/model/ZxSolidPrimitives.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/writers/ZxPropertiesWriters.h>

#include "ZxOccTestModels.h"

#include "properties/ZxWriterDataProperties.h"

namespace
{
// The describe call-back of the parameter nodes: the node's name, its own line and children.
int Describe(ZxFeatureParameterRequest& request)
{
  const wchar_t* name = ZxAllBase::GetName(request.node);
  *request.name = ZxString(name != nullptr ? name : L"");
  return 0;
}
const ZxFeatureParameterCallbacks kCallbacks{&Describe, nullptr};

ZxPtr<ZxFeatureParameterNode> Parameter(const wchar_t* name, int kind)
{
  ZxPtr<ZxFeatureParameterNode> node = new ZxFeatureParameterNode(kind);
  node->SetName(ZxString(name));
  node->callbacks = &kCallbacks;
  return node;
}
} // namespace

int main()
{
  // The model file and its part: a block 40 x 20 x 10 with edges rounded by 2, a cone of height
  // 12 and semi-angle 30 degrees standing on it, the point of the cone's apex and the block's
  // long bottom edge as a curve item.
  ZxPtr<ZxModelFile> file = new ZxModelFile;
  file->SetFileName(ZxString(L"/models/bracket.model"));
  file->informationLines.Add(ZxString(L"Bracket, revision C"));
  ZxPartDefinition* part = file->AddPartDefinition(new ZxPartDefinition);
  ZxPtr<ZxBrepModel> block = OccFilletedBoxItem(ZxgVector3d(40, 20, 10), 2.0);
  if (block.IsNull())
    return 1;
  block->SetName(ZxString(L"Block"));
  ZxPtr<ZxRightCircularConeSolid> cone = new ZxRightCircularConeSolid;
  cone->SetName(ZxString(L"Locating cone"));
  cone->position = ZxgVector3d(20, 10, 10);
  cone->height = 12.0;
  cone->semiAngle = 30.0;
  ZxPtr<ZxPoint> apex(ZxPoint::Create(20, 10, 22));
  apex->SetName(ZxString(L"Apex"));
  ZxPtr<ZxgCurve> line;
  if (ZxgLine::Create(ZxgVector3d(2, 0, 0), ZxgVector3d(36, 0, 0), line) != 0)
    return 1;
  line->SetInterval(ZxgInterval(0.0, 1.0));
  ZxPtr<ZxCurve> edge = new ZxCurve(line.Get(), nullptr);
  edge->SetName(ZxString(L"Bottom edge"));
  part->items.Add(ZxPtr<ZxRepresentationItem>(block.Get()));
  part->items.Add(ZxPtr<ZxRepresentationItem>(cone.Get()));
  part->items.Add(ZxPtr<ZxRepresentationItem>(apex.Get()));
  part->items.Add(ZxPtr<ZxRepresentationItem>(edge.Get()));

  ZxPtr<ZxProductDefinition> product = new ZxProductDefinition;
  product->SetName(ZxString(L"Bracket assembly"));
  product->modelFile = file.Get();

  ZxPtr<ZxProductOccurrence> left = new ZxProductOccurrence;
  left->SetName(ZxString(L"Bracket left"));
  left->partDefinition = part;
  left->modelFile = file.Get();
  ZxArrayOfModellerAttributes attributes;
  ZxModellerAttribute material(L"Material");
  material.Add(ZxModellerAttributeEntry::Text(L"Name", "Aluminium 6061 \xe2\x80\x93 T6"));
  material.Add(ZxModellerAttributeEntry::Double(L"Density", 2.7));
  attributes.attributes.Add(material);
  ZxSetModellerAttributes(*left, &attributes);
  ZxPtr<ZxProductOccurrence> right = new ZxProductOccurrence;
  right->SetName(ZxString(L"Bracket right"));
  right->prototype = left;  // the same part, counted through the prototype

  // A hole feature described by a parameter tree, and a fillet.
  ZxPtr<ZxFeatureParameterNode> hole = Parameter(L"Hole", 0);
  ZxPtr<ZxFeatureParameterNode> diameterGroup = Parameter(L"Dimensions", 0);
  ZxPtr<ZxFeatureParameterNode> diameter = Parameter(L"Diameter", ZxTypeId_FeatureParameterDouble);
  diameter->doubleValue = 8.5;
  diameterGroup->subEntities.Add(ZxPtr<ZxStep>(diameter.Get()));
  hole->children.Add(diameterGroup);
  ZxPtr<ZxFillet> fillet = new ZxFillet;
  ZxPtr<ZxFeatureElement> element = new ZxFeatureElement;
  element->type = 1;
  element->propagationMode = 1;
  element->radius = 2.0;
  fillet->elements.Add(element);

  std::wostringstream text;
  ZxosStream stream(text);
  ZxgBoundingBox selection;
  {
    // The product structure and the features.
    ZxWriterDataProperties context(stream, 0);
    for (const ZxStep* entity : {static_cast<const ZxStep*>(product.Get()), static_cast<const ZxStep*>(left.Get()),
                                 static_cast<const ZxStep*>(right.Get()), static_cast<const ZxStep*>(hole.Get()),
                                 static_cast<const ZxStep*>(fillet.Get())})
    {
      if (ZxWriteEntityProperties(entity, &context) != 0)
        return 1;
      text << L"\r" << std::endl;
    }
    // The items of the part in full detail; the models grow the selection box whatever the flags.
    ZxWriterDataProperties items(stream, ZxPropertiesFlag_FullDetail);
    for (const ZxPtr<ZxRepresentationItem>& item : part->items)
    {
      if (ZxWriteEntityProperties(item.Get(), &items) != 0)
        return 1;
      text << L"\r" << std::endl;
    }
    selection = items.Box();
  }
  // Three decimals, rounding noise of the exact geometry shown as 0.
  const auto tidy = [](double v) { return std::fabs(v) < 5e-10 ? 0.0 : v; };
  text << std::fixed << std::setprecision(3);
  if (selection.IsValid())
    text << L"Selection box: from (" << tidy(selection.min.x) << L", " << tidy(selection.min.y) << L", "
         << tidy(selection.min.z) << L") to (" << tidy(selection.max.x) << L", " << tidy(selection.max.y) << L", "
         << tidy(selection.max.z) << L")\r" << std::endl;
  else
    text << L"Selection box: empty\r" << std::endl;
  const std::string utf8 = ZxWideToUtf8(text.str().c_str());
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);

  // Both occurrences count the part's four items; the items are all written; the selection box
  // is the rounded block's.
  const std::wstring report = text.str();
  const std::size_t first = report.find(L"Number of entities :4");
  const bool counts = first != std::wstring::npos && report.find(L"Number of entities :4", first + 1) != std::wstring::npos;
  const bool items = report.find(L"Solid\r\nNumber of faces : 26") != std::wstring::npos &&
                     report.find(L"RIGHT CIRCULAR CONE SOLID") != std::wstring::npos &&
                     report.find(L"Point : x = 20.000000, y = 10.000000, z = 22.000000") != std::wstring::npos &&
                     report.find(L"LINE") != std::wstring::npos;
  const bool box = selection.IsValid() && selection.min.x > -1e-6 && selection.max.x < 40 + 1e-6 &&
                   selection.max.x > 40 - 1e-6 && selection.max.z > 10 - 1e-6 && selection.max.z < 10 + 1e-6;
  return counts && items && box ? 0 : 1;
}
