// A host prints the properties report of a small product: a product definition from a model
// file, two occurrences of one part (the second repeats the first through a prototype), modeller
// attributes, a feature parameter tree and a fillet. The report is wide text; the host writes it
// out as UTF-8.
#include <cstdio>
#include <sstream>
#include <string>

#include <zx/model/ZxFeatureParameters.h>
#include <zx/model/ZxFeatures.h>
#include <zx/model/ZxModelFile.h>
#include <zx/model/ZxModellerAttributes.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxProduct.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/writers/ZxPropertiesWriters.h>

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
  // The model file and its part: two points stand for the part's items.
  ZxPtr<ZxModelFile> file = new ZxModelFile;
  file->SetFileName(ZxString(L"/models/bracket.model"));
  file->informationLines.Add(ZxString(L"Bracket, revision C"));
  ZxPartDefinition* part = file->AddPartDefinition(new ZxPartDefinition);
  part->items.Add(ZxPtr<ZxRepresentationItem>(ZxPoint::Create(0, 0, 0)));
  part->items.Add(ZxPtr<ZxRepresentationItem>(ZxPoint::Create(40, 0, 0)));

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
  {
    ZxWriterDataProperties context(stream, 0);
    for (const ZxStep* entity : {static_cast<const ZxStep*>(product.Get()), static_cast<const ZxStep*>(left.Get()),
                                 static_cast<const ZxStep*>(right.Get()), static_cast<const ZxStep*>(hole.Get()),
                                 static_cast<const ZxStep*>(fillet.Get())})
    {
      if (ZxWriteEntityProperties(entity, &context) != 0)
        return 1;
      text << L"\r" << std::endl;
    }
  }
  const std::string utf8 = ZxWideToUtf8(text.str().c_str());
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  // Both occurrences count the part's two items.
  const std::wstring report = text.str();
  const std::size_t first = report.find(L"Number of entities :2");
  return first != std::wstring::npos && report.find(L"Number of entities :2", first + 1) != std::wstring::npos ? 0 : 1;
}
