#include "collision/ZxCollisionBrepBoxes.h"

ZxCollisionBrepBoxes::ZxCollisionBrepBoxes() = default;

ZxCollisionBrepBoxes::ZxCollisionBrepBoxes(const ZxCollisionBrepBoxes& source)
  : ZxStep(source), m_globalBox(source.m_globalBox), m_isInit(source.m_isInit)
{
  m_faceBoxes = source.m_faceBoxes;
}

ZxCollisionBrepBoxes& ZxCollisionBrepBoxes::operator=(const ZxCollisionBrepBoxes& source)
{
  if (this == &source)
    return *this;
  ZxStep::operator=(source);
  m_globalBox = source.m_globalBox;
  m_isInit = source.m_isInit;
  m_faceBoxes = source.m_faceBoxes;
  return *this;
}

ZxCollisionBrepBoxes::~ZxCollisionBrepBoxes()
{
  m_faceBoxes.RemoveAll();
}
