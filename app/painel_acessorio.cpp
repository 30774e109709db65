#include "painel_acessorio.h"

#include "painel_frente.h"

#include "platform/text.h"

void carrega_grade_Acessorio(Controles& c, EstadoJanela& e) {
  OCULTA_ITENS(c);
  for (QLineEdit* t : {c.TXTPARES, c.TXTOCULTAS, c.txtsubsegmento}) t->clear();
  const QStringList chave = partes_da_chave(c.cmb_referencia);
  int encontradas = 0;
  bool celula_achada = true;
  bool gradeCheia = false;
  for (const QString& linha : e.List1) {
    // A line of the product holds its code: the others are passed over unsplit.
    if (!linha.contains(chave.at(0))) continue;
    const QStringList f = linha.split(u';');
    const qsizetype n = f.size();
    if (n != 8 && n != 11 && n != 12 && n != 13) continue;
    if (text::trim(f.at(7)).left(7) != chave.at(0) || text::trim(f.at(3)) != chave.at(1) ||
        text::trim(f.at(1)) != chave.at(2))
      continue;
    if (encontradas == 0) {
      c.txtcodigo->setText(f.at(7).left(7));
      c.txtcor->setText(f.at(1));
      c.txtdescricao->setText(f.at(3));
      c.txtsemana->setText(f.at(4));
      c.txtbandeira->setText(f.at(5));
      c.TXTPARES->setText(f.at(0));
      e.lblbarra = f.at(6);
      if (n == 8) {
        c.txtpreco->clear();
      } else {
        c.txtpreco->setText(f.at(8));
        c.txtpromocao->setText(f.at(10));
        if (!text::isBlank(f.at(9)))
          c.txtsemana->setText(text::trim(f.at(4)) + u'/' + text::trim(f.at(9)));
      }
      // Once unlocked, the quantity stays editable for the rest of the run.
      if (n != 11) c.TXTPARES->setReadOnly(false);
    }
    if (n == 11) {
      // Sized accessories keep their sizes in the hidden cells, for the size lookup.
      celula_achada = false;
      for (int j = 0; j < kCelulasGrade; ++j) {
        if (!text::isBlank(c.Label7[j]->text())) continue;
        c.Label7[j]->setText(f.at(2));
        c.txtnumero[j]->setText(f.at(0));
        celula_achada = true;
        break;
      }
    }
    if (!celula_achada && !gradeCheia) {
      avisa_grade_cheia(c);  // once per fill
      gradeCheia = true;
    }
    ++encontradas;
  }
}
