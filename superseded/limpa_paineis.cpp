/*
 * Bulk edits of a bound main window's controls, made directly through JanelaAntiga's pointers, so
 * the window must come from liga_janela_antiga.
 */
#include "limpa_paineis.h"

void limpa_objetos(JanelaAntiga& j) {
  for (QLineEdit* t : {j.txtcodigo, j.txtcor, j.txtsemana, j.txtbandeira, j.txtpreco,
                       j.txtdescricao, j.txtsubsegmento})
    t->clear();
  // The grid has no cells past 13, so the cells "14 to 47" are none.
  j.txtnumero[3]->clear();
  j.txtnumero[2]->clear();
  for (QLineEdit* t :
       {j.txtcodigo1, j.txtcor1, j.txtsemana1, j.txtdescricao1, j.txtgrade1, j.txtgrade2,
        j.txtfornecedor1, j.txtdestino1, j.txtvolume, j.txtqte1, j.txtprepack, j.txttotgrade})
    t->clear();
}

void alterna_grade_qte(JanelaAntiga& j, bool ver_quantidade) {
  const bool grade = !ver_quantidade;
  for (int i = 0; i <= 7; ++i) j.txtnumero[i]->setVisible(grade);
  for (int i = 0; i <= 5; ++i) j.Label7[i]->setVisible(grade);
  j.Label8->setVisible(grade);
  j.Label9->setVisible(grade);
  // Box 8 and caption 6 show in both views, and only the caption's text tells the views apart.
  // Boxes 9 to 13 and captions 7 to 13 are left as they are.
  j.txtnumero[8]->setVisible(true);
  j.Label7[6]->setVisible(true);
  j.Label7[6]->setText(ver_quantidade ? QStringLiteral("Qte") : QStringLiteral("40"));
}
