#pragma once
// Modeller attributes: titled lists of typed values that an entity may carry, filed with the
// entity as additional data of kind 12070.
#include <string>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxSArray.h>
#include <zx/string/ZxString.h>

class ZxStep;

// Value types of an attribute entry.
enum ZxAttributeValueType : int
{
  ZxAttributeValue_Int = 1,
  ZxAttributeValue_Double = 2,
  ZxAttributeValue_Formatted = 3,  // an int the kernel formats (FormatAttributeValue)
  ZxAttributeValue_Text = 4,       // narrow text, UTF-8 or of the process code page
};

// One entry: a title, a value type and the value.
struct ZX_KERNEL_API ZxModellerAttributeEntry
{
  ZxString title;
  int valueType = 0;
  int intValue = 0;
  double doubleValue = 0.0;
  bool hasText = false;  // a text entry without text holds no pointer
  std::string text;

  static ZxModellerAttributeEntry Int(const wchar_t* title, int value);
  static ZxModellerAttributeEntry Double(const wchar_t* title, double value);
  static ZxModellerAttributeEntry Formatted(const wchar_t* title, int value);
  static ZxModellerAttributeEntry Text(const wchar_t* title, const char* value);  // null: no text
};

// An attribute: a title and its entries in order.
class ZX_KERNEL_API ZxModellerAttribute
{
public:
  ZxModellerAttribute() = default;
  explicit ZxModellerAttribute(const wchar_t* title) : m_title(title) {}
  virtual ~ZxModellerAttribute();

  void GetTitle(ZxString& out) const { out = m_title; }
  static void GetTitle(const ZxModellerAttributeEntry& entry, ZxString& out) { out = entry.title; }
  static int GetValueType(const ZxModellerAttributeEntry& entry) { return entry.valueType; }
  const ZxSArray<ZxModellerAttributeEntry>& GetEntries() const { return m_entries; }
  void Add(const ZxModellerAttributeEntry& entry) { m_entries.Add(entry); }

private:
  ZxString m_title;
  ZxSArray<ZxModellerAttributeEntry> m_entries;
};

// The attributes of one entity (type 1001002, also a kind of 12070).
class ZX_KERNEL_API ZxArrayOfModellerAttributes : public ZxMemoryManageableObject
{
public:
  ZxArrayOfModellerAttributes() = default;
  ZxArrayOfModellerAttributes(const ZxArrayOfModellerAttributes&) = default;
  ZxArrayOfModellerAttributes& operator=(const ZxArrayOfModellerAttributes&) = default;
  ~ZxArrayOfModellerAttributes() override;

  int GetType() const override { return ZxTypeId_ModellerAttributes; }
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_ModellerAttributes || typeId == ZxTypeId_ModellerAttributesAlias ||
           ZxMemoryManageableObject::IsKindOf(typeId);
  }

  ZxSArray<ZxModellerAttribute> attributes;
};

// The kernel's text of a formatted attribute value: true with the text in out, false when it has
// none for the value (the value is then written as a number). Ours: 0 "No", 1 "Yes".
ZX_KERNEL_API bool FormatAttributeValue(int value, ZxString& out);

// Files attributes with entity (a copy; null or an empty array removes them).
ZX_KERNEL_API void ZxSetModellerAttributes(ZxStep& entity, const ZxArrayOfModellerAttributes* attributes);
