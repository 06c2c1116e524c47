/*
 * Sets a font's defaults and numbers each font from a shared counter.
 */
#include "ZylTextFont.h"

namespace Zyl
{

int TextFont::ms_iNextID = 0;

TextFont::TextFont ()
    : m_kFace("Arial"), m_iSize(18), m_bBold(false), m_bItalic(false),
      m_kColor(ColorRGB::WHITE), m_iID(ms_iNextID++)
{
}

}
