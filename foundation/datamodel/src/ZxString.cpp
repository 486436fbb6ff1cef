// Bodies of the kernel's counted wide string that this library provides.
#include <zx/string/ZxString.h>

#include <cwchar>
#include <string>
#include <utility>

#include <zx/platform/ZxPlatform.h>

// Answers a block with a count of one, owned by the caller. Null text gives a block whose text is
// null, while an empty string gets an array holding just the terminator.
ZxString::Block* ZxString::MakeBlock(const wchar_t* text)
{
  Block* block = new Block{nullptr, 1u};
  if (text != nullptr)
  {
    const std::size_t length = std::wcslen(text);
    try
    {
      block->text = new wchar_t[length + 1];
    }
    catch (...)
    {
      // No string owns the block yet, so it is freed here before the exception goes on.
      delete block;
      throw;
    }
    std::wmemcpy(block->text, text, length + 1);
  }
  return block;
}

ZxString::ZxString(const char* text)
{
  if (text == nullptr)
  {
    m_block = MakeBlock(nullptr);
    return;
  }
  const std::wstring wide = ZxNarrowToWide(text);
  m_block = MakeBlock(wide.c_str());
}

ZxString::ZxString(const wchar_t* text) : m_block(MakeBlock(text)) {}

ZxString::ZxString(const ZxString& source) noexcept : m_block(source.m_block)
{
  if (m_block != nullptr)
    ++m_block->count;
}

ZxString::ZxString(ZxString&& source) noexcept : m_block(std::exchange(source.m_block, nullptr)) {}

ZxString::~ZxString() { Release(); }

ZxString& ZxString::operator=(const ZxString& source) noexcept
{
  Block* block = source.m_block;
  // Counted before the release so that self-assignment works: a sole owner goes from 1 to 2 and
  // back to 1 instead of freeing its block.
  if (block != nullptr)
    ++block->count;
  Release();
  m_block = block;
  return *this;
}

ZxString& ZxString::operator=(ZxString&& source) noexcept
{
  if (this != &source)
  {
    Release();
    m_block = std::exchange(source.m_block, nullptr);
  }
  return *this;
}

ZxString& ZxString::operator=(const wchar_t* text)
{
  // Made before the release, since text may point into this very string, and a failed allocation
  // then leaves the string unchanged.
  Block* block = MakeBlock(text);
  Release();
  m_block = block;
  return *this;
}

// Answers the index of the first match or -1. An empty needle is found at 0, except in an empty
// text, which always gives -1.
int ZxString::Find(const wchar_t* needle) const
{
  const wchar_t* text = GetText();
  if (text == nullptr || *text == 0 || needle == nullptr)
    return -1;
  const wchar_t* found = std::wcsstr(text, needle);
  return found != nullptr ? static_cast<int>(found - text) : -1;
}

int ZxString::GetLength() const noexcept
{
  const wchar_t* text = GetText();
  return text != nullptr ? static_cast<int>(std::wcslen(text)) : 0;
}

void ZxString::Release() noexcept
{
  if (m_block == nullptr)
    return;
  if (--m_block->count == 0)
    FreeBlock();
  // Cleared even when other strings still share the block, so a second Release does not count down
  // twice.
  m_block = nullptr;
}

void ZxString::FreeBlock() noexcept
{
  delete[] m_block->text;
  delete m_block;
  m_block = nullptr;
}
