/*
 * Two lookups over the List1 lines: ret_codbar compares fixed columns, while the accessory lookup
 * splits each line at semicolons.
 */
#include "codigos_antigos.h"

#include "grade_antiga.h"

#include "platform/text.h"

namespace {

// Columns counted from 1; columns past the line's end are empty.
QString colunas(const QString& linha, qsizetype primeira, qsizetype largura) {
  // Converts to the 0-based index of mid; for example, columns 15 to 16 are mid(14, 2).
  return linha.mid(primeira - 1, largura);
}

bool igual(const QString& linha, qsizetype primeira, qsizetype largura, const QString& texto) {
  // Both sides are trimmed, so columns of blanks match an empty selection text.
  return text::trim(colunas(linha, primeira, largura)) == text::trim(texto);
}

}  // namespace

QString ret_codbar(const JanelaAntiga& j, const SelecaoCodBar& selecao, std::int16_t V_NUMBER) {
  QString resultado;
  const QString cor = j.txtcor->text();
  for (const QString& linha : *j.List1) {
    const bool serve = igual(linha, 45, 10, selecao.colunas45a54) && igual(linha, 67, 10, cor) &&
                       igual(linha, 65, 2, selecao.colunas65a66) &&
                       igual(linha, 30, 10, selecao.colunas30a39) &&
                       igual(linha, 18, 10, selecao.colunas18a27);
    if (!serve) continue;
    const QString tamanho = colunas(linha, 15, 2);
    // The size must be exactly "UN", untrimmed; later "UN" lines overwrite earlier ones, so the
    // last one wins.
    if (tamanho == u"UN") {
      resultado = colunas(linha, 1, 14);
      continue;
    }
    bool numero = false;
    // " 4" trims to "4" and gives 4; text that is not a number leaves numero false.
    const int valor = text::trim(tamanho).toInt(&numero);
    // A numeric match returns at once, ahead of any "UN" line found before it.
    if (numero && valor == V_NUMBER) return colunas(linha, 1, 14);
  }
  return resultado;
}

void ret_codcomplementoAcessorio(JanelaAntiga& j) {
  // Cleared first, so both stay empty when no line fits.
  j.lblbarra->clear();
  j.lblmaster->clear();
  const QString codigo = text::trim(j.txtcodigo->text());
  const QString descricao = text::trim(j.txtdescricao->text());
  const QString cor = text::trim(j.txtcor->text());
  for (const QString& linha : *j.List1) {
    const QStringList f = linha.split(u';');
    // Field 7 is needed below, so lines with fewer fields cannot be compared.
    if (f.size() < 8) continue;
    if (text::trim(f.at(7)).left(7) == codigo && text::trim(f.at(3)) == descricao &&
        text::trim(f.at(1)) == cor) {
      *j.lblbarra = text::trim(f.at(6));
      *j.lblmaster = text::trim(f.at(7));
      break;
    }
  }
  completa_ean13(*j.lblbarra);
}
