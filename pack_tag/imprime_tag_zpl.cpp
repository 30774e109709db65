#include "imprime_tag_zpl.h"

#include "corpo_tag.h"

void Imprime_TagZPL(JanelaPackTag& janela, const QString& m_descricao, const QString& m_referencia,
                    const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                    std::int16_t m_qte, const QString& m_cor) {
  // The second layout: bold off after the reference, and its own picture block: composition
  // picture 58 x 15 mm, pictogram rows 70 x 5 mm at PY - 1, + 4.5, + 9.8.
  const BlocoFiguras bloco{15, -1, 4.5, 9.8, 5};
  desenha_tags(janela, m_descricao, m_referencia, m_codigo, m_codbar, m_tamanho, m_qte, m_cor,
               bloco, false);
}
