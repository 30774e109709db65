#include "imprime_tag.h"

#include "corpo_tag.h"
#include "linhas_tag.h"

#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

void Imprime_Tag(JanelaPackTag& janela, const QString& m_descricao, const QString& m_referencia,
                 const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                 std::int16_t m_qte, const QString& m_cor) {
  const LinhasTag linhas = divide_descricao_tag(m_descricao, m_cor);
  for (int i = 1; i <= m_qte; ++i) {
    printers::current().setScaleMode(ScaleMode::Millimeters);
    const OrigemTag o = ocupa_coluna_tag();
    try {
      referencia_tag(o, m_referencia);
      codigo_barras_tag(janela, o, m_codbar);
    } catch (...) {
      // A spoilt tag still fills its place, so the next one lands where it belongs.
      fecha_coluna();
      throw;
    }
    codigo_produto_tag(o, m_codigo);
    digitos_tag(o, janela.txtbarra());
    if (!text::isBlank(m_tamanho)) {
      tamanho_tag(o, m_tamanho);
      linhas_tag(o, linhas);
    }
    figura_tag(janela.pctbase(), o.px, o.py, 58, 13.5);
    figura_tag(pictograma(janela, janela.cmbcabedal()), o.px + 12, o.py - 0.5, 70, 4);
    figura_tag(pictograma(janela, janela.cmbforro()), o.px + 12, o.py + 4.5, 70, 4);
    figura_tag(pictograma(janela, janela.cmbsola()), o.px + 12, o.py + 9.2, 70, 4);
    fecha_coluna();
  }
}
