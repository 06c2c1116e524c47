namespace Zyl
{

inline float* Matrix4::operator[] (int iRow)
{
    return &m_afEntry[4 * iRow];
}

inline const float* Matrix4::operator[] (int iRow) const
{
    return &m_afEntry[4 * iRow];
}

}
