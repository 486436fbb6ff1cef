#pragma once
// Feature parameter trees: nodes that describe themselves through a table of call-backs, hold a
// value when they are parameters, and list child nodes, each with the entities below it.
#include <zx/base/ZxExport.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxStep.h>
#include <zx/string/ZxString.h>

class ZxFeatureParameterNode;

// Every node of a tree answers this id; parameter nodes answer 1000275 as well, and the kind of
// their value (1000276 integer, 1000277 double, 1000278 text, 1000279 choice).
inline constexpr int ZxTypeId_FeatureParameterNode = 1900320;

// What the describe call-back is asked about: the node, the name it fills in, a reserved word and
// an option (-1).
struct ZxFeatureParameterRequest
{
  const ZxFeatureParameterNode* node = nullptr;
  ZxString* name = nullptr;
  void* reserved = nullptr;
  int option = -1;
};

// One choice of a choice parameter.
struct ZxFeatureParameterChoice
{
  int value = 0;
  ZxString text;
};

// The call-backs of a node. describe fills the request's name and answers how the node is
// written: -1 failure, 1 children only, 2 own line only, 3 nothing, 4 name and children, any
// other value own line and children. choices (optional) fills the list of a choice parameter
// from the client data and answers 0 when it did.
struct ZxFeatureParameterCallbacks
{
  int (*describe)(ZxFeatureParameterRequest& request) = nullptr;
  int (*choices)(const ZxFeatureParameterCallbacks* table, void* clientData, int option,
                 ZxSArray<ZxFeatureParameterChoice>& out) = nullptr;
};

class ZX_KERNEL_API ZxFeatureParameterNode : public ZxStep
{
public:
  // A node; kind 0 is a plain node, a parameter kind (1000276 to 1000279) makes a parameter.
  explicit ZxFeatureParameterNode(int kind = 0) : m_kind(kind) {}
  ZxFeatureParameterNode(const ZxFeatureParameterNode&) = delete;
  ZxFeatureParameterNode& operator=(const ZxFeatureParameterNode&) = delete;
  ~ZxFeatureParameterNode() override;

  int GetType() const override { return m_kind != 0 ? ZxTypeId_FeatureParameter : ZxTypeId_FeatureParameterNode; }
  bool IsKindOf(int typeId) const override
  {
    if (typeId == ZxTypeId_FeatureParameterNode)
      return true;
    if (m_kind != 0 && (typeId == ZxTypeId_FeatureParameter || typeId == m_kind))
      return true;
    return ZxStep::IsKindOf(typeId);
  }
  int GetKind() const { return m_kind; }
  // The entities below this node (as a child of another node).
  const ZxSArray<ZxPtr<ZxStep>>& GetSubEntities() const { return subEntities; }

  const ZxFeatureParameterCallbacks* callbacks = nullptr;
  void* clientData = nullptr;
  int intValue = 0;
  double doubleValue = 0.0;
  ZxString text;  // null: no text
  ZxSArray<ZxPtr<ZxFeatureParameterNode>> children;
  ZxSArray<ZxPtr<ZxStep>> subEntities;

private:
  int m_kind = 0;
};
