/*
 * Splits a hang-tag description where its measured width first passes the limit, and moves the
 * colour up when no cut is needed. The measuring font is set on the printer as a side effect.
 */
#include "linhas_tag.h"

#include "labels/print_job_state.h"
#include "platform/printers.h"

namespace {

constexpr double kLimiteMm = 23;
constexpr double kPontosMedida = 7;

bool quebra(QChar c) { return c == u'.' || c == u'/' || c == u'-' || c == u' '; }
bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

LinhasTag divide_descricao_tag(const QString& m_descricao, const QString& m_cor) {
  trabalho.fonte_etiqueta = QStringLiteral("Franklin Gothic Medium");
  PrinterDevice& p = printers::current();
  p.setFontName(trabalho.fonte_etiqueta);
  p.setFontSize(kPontosMedida);
  // The limit is in millimetres and in one weight, whatever the drawing before left.
  p.setScaleMode(ScaleMode::Millimeters);
  p.setFontBold(false);

  LinhasTag linhas{m_descricao, QString(), m_cor};
  if (p.textWidth(m_descricao) > kLimiteMm) {
    const qsizetype tamanho = m_descricao.size();
    // Longer and longer prefixes are measured. Only a prefix already past the limit is tested for
    // a cut; if its last character allows none, the search goes on with the next character.
    for (qsizetype n = 1; n <= tamanho; ++n) {
      const QString inicio = m_descricao.left(n);
      if (p.textWidth(inicio) <= kLimiteMm) continue;
      const QChar c = m_descricao.at(n - 1);
      if (quebra(c)) {
        linhas.linha1 = inicio;
        linhas.linha2 = m_descricao.mid(n);
        break;
      }
      if (n >= 2 && digito(c) && !digito(m_descricao.at(n - 2))) {
        linhas.linha1 = m_descricao.left(n - 1);
        linhas.linha2 = m_descricao.mid(n - 1);
        break;
      }
    }
  }
  if (linhas.linha2.isEmpty()) {
    linhas.linha2 = m_cor;
    linhas.linha3.clear();
  }
  return linhas;
}
