// The feature parameter tree writer: parameter lines by kind, the describe answers, nested
// indentation restored after any depth, selection mode.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include <zx/model/ZxFeatureParameters.h>

#include "properties/ZxPropertiesWriters.h"
#include "properties/ZxWriterDataProperties.h"

namespace
{
// What describe answers for each node of a test.
std::map<const ZxFeatureParameterNode*, int> g_answers;

// The describe call-back for nodes built by Node: it reports the node's own name, empty if there
// is none, and returns the answer scripted in g_answers, or 0 for a node not listed there.
int Describe(ZxFeatureParameterRequest& request)
{
  const wchar_t* name = ZxAllBase::GetName(request.node);
  *request.name = ZxString(name != nullptr ? name : L"");
  const auto it = g_answers.find(request.node);
  return it != g_answers.end() ? it->second : 0;
}

int TwoChoices(const ZxFeatureParameterCallbacks*, void*, int, ZxSArray<ZxFeatureParameterChoice>& out)
{
  ZxFeatureParameterChoice one, two;
  one.value = 1;
  one.text = L"one";
  two.value = 2;
  two.text = L"two";
  out.Add(one);
  out.Add(two);
  return 0;
}
// Leaves out value 2, so a parameter holding 2 finds no text.
int NoTwo(const ZxFeatureParameterCallbacks*, void*, int, ZxSArray<ZxFeatureParameterChoice>& out)
{
  ZxFeatureParameterChoice one;
  one.value = 1;
  one.text = L"one";
  out.Add(one);
  return 0;
}

const ZxFeatureParameterCallbacks kPlain{&Describe, nullptr};
const ZxFeatureParameterCallbacks kWithChoices{&Describe, &TwoChoices};
const ZxFeatureParameterCallbacks kWithoutTwo{&Describe, &NoTwo};
int g_client = 0;

// The answer is filed under the node's address, so a node created at a reused address replaces the
// old entry. Tests may change the entry between two writes of the same tree.
ZxPtr<ZxFeatureParameterNode> Node(const wchar_t* name, int kind = 0, int answer = 0,
                                   const ZxFeatureParameterCallbacks* table = &kPlain)
{
  ZxPtr<ZxFeatureParameterNode> node = new ZxFeatureParameterNode(kind);
  // Null leaves the name unset; a text parameter is then written under the title No name.
  if (name != nullptr)
    node->SetName(ZxString(name));
  node->callbacks = table;
  node->clientData = &g_client;
  g_answers[node.Get()] = answer;
  return node;
}

// A child of parent holding the entity below it.
void AddChild(ZxFeatureParameterNode& parent, const wchar_t* name, const ZxPtr<ZxFeatureParameterNode>& below)
{
  // The parent gains a plain node and the entity hangs from that node, so each call puts the
  // entity two levels below the parent.
  ZxPtr<ZxFeatureParameterNode> child = Node(name);
  if (!below.IsNull())
    child->subEntities.Add(ZxPtr<ZxStep>(below.Get()));
  parent.children.Add(child);
}

class FeatureTree : public ::testing::Test
{
protected:
  // The map holds bare addresses and keeps no node alive. The test body's own handles are already
  // gone when this runs, so the entries must not be followed here.
  void TearDown() override
  {
    g_answers.clear();
    ResetPropertiesWriters();
  }
  // Writes one node and returns the text. The indentation is read without a context, so it is
  // state that outlasts the call; it must be back at zero even when the write fails, or the next
  // output would be shifted.
  std::wstring Write(const ZxFeatureParameterNode& node, int flags = 0, int expected = 0)
  {
    std::wostringstream text;
    ZxosStream stream(text);
    ZxWriterDataProperties context(stream, flags);
    EXPECT_EQ(ZxWriteEntityProperties(&node, &context), expected);
    EXPECT_EQ(ZxFeatureTreeIndentationForTesting(), 0);
    return text.str();
  }
};
} // namespace

TEST_F(FeatureTree, ParameterLinesByKind)
{
  ZxPtr<ZxFeatureParameterNode> count = Node(L"Count", ZxTypeId_FeatureParameterInt);
  count->intValue = -3;
  ZxPtr<ZxFeatureParameterNode> depth = Node(L"Depth", ZxTypeId_FeatureParameterDouble);
  depth->doubleValue = 1.5;
  ZxPtr<ZxFeatureParameterNode> label = Node(nullptr, ZxTypeId_FeatureParameterText);
  ZxPtr<ZxFeatureParameterNode> titled = Node(L"Title", ZxTypeId_FeatureParameterText);
  titled->text = L"Hole 7";
  // This node and the next both hold 2 and differ only in their table. With a matching choice the
  // line gains the text in brackets and a trailing space; without one it ends after the number.
  ZxPtr<ZxFeatureParameterNode> mode = Node(L"Mode", ZxTypeId_FeatureParameterChoice, 0, &kWithChoices);
  mode->intValue = 2;
  ZxPtr<ZxFeatureParameterNode> other = Node(L"Mode", ZxTypeId_FeatureParameterChoice, 0, &kWithoutTwo);
  other->intValue = 2;
  struct Case
  {
    const ZxFeatureParameterNode* node;
    std::wstring expected;
  } cases[] = {
    {count.Get(), L"\r\nCount : -3\r\n"},
    {depth.Get(), L"\r\nDepth : 1.500000\r\n"},
    {label.Get(), L"\r\nNo name : <Empty>\r\n"},
    {titled.Get(), L"\r\nTitle : Hole 7\r\n"},
    {mode.Get(), L"\r\nMode : 2 (two) \r\n"},
    {other.Get(), L"\r\nMode : 2\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Write(*c.node), c.expected);

  // The describe answers: 3 nothing, -1 failure; a node without call-backs fails.
  ZxPtr<ZxFeatureParameterNode> silent = Node(L"Silent", ZxTypeId_FeatureParameterInt, 3);
  EXPECT_EQ(Write(*silent), L"\r\n");
  ZxPtr<ZxFeatureParameterNode> failing = Node(L"Failing", 0, -1);
  EXPECT_EQ(Write(*failing, 0, -1), L"\r\n");
  ZxPtr<ZxFeatureParameterNode> bare = new ZxFeatureParameterNode;
  // Here the failure comes before the opening line break, so the text is empty, while the failing
  // describe above leaves that break behind.
  EXPECT_EQ(Write(*bare, 0, -1), L"");
}

TEST_F(FeatureTree, NestedNodesIndentAndRestoreTheirLevel)
{
  // Root: its child "Hole" one space in, the child's entity (a parameter) two spaces in.
  ZxPtr<ZxFeatureParameterNode> diameter = Node(L"Diameter", ZxTypeId_FeatureParameterDouble);
  diameter->doubleValue = 5.0;
  ZxPtr<ZxFeatureParameterNode> root = Node(L"Root");
  AddChild(*root, L"Hole", diameter);
  // A child with an empty name and nothing below it must add no line, not even a blank one.
  AddChild(*root, L"", ZxPtr<ZxFeatureParameterNode>());
  EXPECT_EQ(Write(*root), L"\r\nRoot\r\n Hole\r\n  Diameter : 5.000000\r\n");
  // Selection mode: the node's own line only; answer 2: own line, no children; 1: children only;
  // 4: the name and the children.
  EXPECT_EQ(Write(*root, ZxPropertiesFlag_Selection), L"\r\nRoot\r\n");
  g_answers[root.Get()] = 2;
  EXPECT_EQ(Write(*root), L"\r\nRoot\r\n");
  g_answers[root.Get()] = 1;
  // Dropping the root's own line does not move its children up: Hole stays one space in.
  EXPECT_EQ(Write(*root), L"\r\n Hole\r\n  Diameter : 5.000000\r\n");
  g_answers[root.Get()] = 4;
  EXPECT_EQ(Write(*root), L"\r\nRoot\r\n Hole\r\n  Diameter : 5.000000\r\n");

  // Ninety levels of nodes: the deepest lines are written 85 spaces in and the indentation comes
  // back to nothing.
  ZxPtr<ZxFeatureParameterNode> deepest = Node(L"Leaf", ZxTypeId_FeatureParameterInt);
  ZxPtr<ZxFeatureParameterNode> top = deepest;
  // Each turn adds two levels, a C node and the entity below it, so 45 turns put Leaf at level 90
  // under the top node at level 0.
  for (int level = 0; level < 45; ++level)
  {
    ZxPtr<ZxFeatureParameterNode> parent = Node(L"N");
    AddChild(*parent, L"C", top);
    // The handle stored by AddChild keeps the previous top alive once this variable moves on.
    top = parent;
  }
  // The written indentation stops at 85 but the depth reaches 90. Counting only 85 steps in and 90
  // out would fail the zero check in Write.
  const std::wstring text = Write(*top);
  // This search would also succeed inside a longer run of spaces, so the next check, which rules
  // out 86, is needed to prove the limit.
  EXPECT_NE(text.find(std::wstring(85, L' ') + L"Leaf : 0\r\n"), std::wstring::npos);
  EXPECT_EQ(text.find(std::wstring(86, L' ')), std::wstring::npos);
  EXPECT_NE(text.find(L"\r\n C\r\n  N\r\n   C\r\n"), std::wstring::npos);
}
