/*
 * Draws the first hang-tag layout: its picture block, with bold kept after the reference, is
 * passed to desenha_tags, which does all the drawing.
 */
#include "imprime_tag.h"

#include "corpo_tag.h"

void Imprime_Tag(JanelaPackTag& janela, const QString& m_descricao, const QString& m_referencia,
                 const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                 std::int16_t m_qte, const QString& m_cor) {
  // Composition picture 58 x 13.5 mm; pictogram rows 70 x 4 mm at PY - 0.5, + 4.5, + 9.2.
  const BlocoFiguras bloco{13.5, -0.5, 4.5, 9.2, 4};
  desenha_tags(janela, m_descricao, m_referencia, m_codigo, m_codbar, m_tamanho, m_qte, m_cor,
               bloco, true);
}
