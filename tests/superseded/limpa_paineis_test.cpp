// Emptying the panels and switching the size grid's view, on the real main window.

#include "janela_antiga_fixture.h"

#include "superseded/limpa_paineis.h"

#include <vector>

namespace {

class LimpaPaineis : public JanelaAntigaTeste {
 protected:
  // The product panel's seven boxes, taken from the fixture's j_.
  std::vector<QLineEdit*> produto() const {
    return {j_.txtcodigo, j_.txtcor,       j_.txtsemana,     j_.txtbandeira,
            j_.txtpreco,  j_.txtdescricao, j_.txtsubsegmento};
  }
  // The corrugated panel's twelve boxes.
  std::vector<QLineEdit*> corrugado() const {
    return {j_.txtcodigo1, j_.txtcor1,   j_.txtsemana1,     j_.txtdescricao1,
            j_.txtgrade1,  j_.txtgrade2, j_.txtfornecedor1, j_.txtdestino1,
            j_.txtvolume,  j_.txtqte1,   j_.txtprepack,     j_.txttotgrade};
  }
  // Finds a box by object name anywhere under the window, for boxes that j_ does not list. It
  // yields null when no such box exists.
  QLineEdit* caixa(const char* nome) const {
    return janela_->findChild<QLineEdit*>(QString::fromLatin1(nome));
  }
};

// limpa_objetos empties every box of both panels, but of the grid cells only cells 2 and 3. The
// Label7 captions, the four named boxes, the combo's item and List1 keep what they held.
TEST_F(LimpaPaineis, LimpaObjetosEsvaziaSoOQueDiz) {
  for (QLineEdit* t : produto()) t->setText(QStringLiteral("x"));
  for (QLineEdit* t : corrugado()) t->setText(QStringLiteral("y"));
  for (int i = 0; i < kCelulasGradeAntiga; ++i) {
    j_.txtnumero[i]->setText(QString::number(i));
    j_.Label7[i]->setText(QString::number(33 + i));
  }
  for (const char* nome : {"txtcomplemento", "txtpromocao", "TXTPARES", "TXTOCULTAS"})
    caixa(nome)->setText(QStringLiteral("fica"));
  j_.cmb_referencia->addItem(QStringLiteral("produto"));
  *j_.List1 = QStringList{QStringLiteral("linha")};

  limpa_objetos(j_);

  for (QLineEdit* t : produto()) EXPECT_TRUE(t->text().isEmpty()) << t->objectName().toStdString();
  for (QLineEdit* t : corrugado())
    EXPECT_TRUE(t->text().isEmpty()) << t->objectName().toStdString();
  for (int i = 0; i < kCelulasGradeAntiga; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(j_.txtnumero[i]->text(), i == 2 || i == 3 ? QString() : QString::number(i));
    EXPECT_EQ(j_.Label7[i]->text(), QString::number(33 + i));
  }
  for (const char* nome : {"txtcomplemento", "txtpromocao", "TXTPARES", "TXTOCULTAS"})
    EXPECT_EQ(caixa(nome)->text(), QStringLiteral("fica")) << nome;
  EXPECT_EQ(j_.cmb_referencia->count(), 1);
  EXPECT_EQ(j_.List1->size(), 1);
}

// On panels that are already empty, nothing fails and no message is raised.
TEST_F(LimpaPaineis, LimpaObjetosEmPaineisVazios) {
  limpa_objetos(j_);
  for (QLineEdit* t : produto()) EXPECT_TRUE(t->text().isEmpty());
  EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(LimpaPaineis, AlternaGradeQte) {
  janela_->show();
  struct Estado {
    std::vector<bool> visiveis;
    QString legenda;
    bool operator==(const Estado&) const = default;
  };
  // Collects 18 flags in a fixed order: cells 0 to 8, Label7 0 to 6, then Label8 and Label9, with
  // Label7[6]'s caption. isHidden reads each widget's own flag.
  auto estado = [&] {
    Estado e;
    for (int i = 0; i <= 8; ++i) e.visiveis.push_back(!j_.txtnumero[i]->isHidden());
    for (int i = 0; i <= 6; ++i) e.visiveis.push_back(!j_.Label7[i]->isHidden());
    e.visiveis.push_back(!j_.Label8->isHidden());
    e.visiveis.push_back(!j_.Label9->isHidden());
    e.legenda = j_.Label7[6]->text();
    return e;
  };
  const bool outros_antes = !j_.txtnumero[9]->isHidden();

  // In the Qte view only cell 8 and Label7[6] stay shown, and the caption reads "Qte". Switching
  // back shows all 18 widgets again and restores the caption to "40". Cell 9 keeps whatever
  // visibility it had before.
  alterna_grade_qte(j_, true);
  const Estado qte = estado();
  EXPECT_EQ(qte.visiveis,
            (std::vector<bool>{false, false, false, false, false, false, false, false, true, false,
                               false, false, false, false, false, true, false, false}));
  EXPECT_EQ(qte.legenda, QStringLiteral("Qte"));
  alterna_grade_qte(j_, true);
  EXPECT_EQ(estado(), qte);  // twice the same as once

  alterna_grade_qte(j_, false);
  EXPECT_EQ(estado().visiveis, std::vector<bool>(18, true));  // Label9 shown too
  EXPECT_EQ(estado().legenda, QStringLiteral("40"));
  EXPECT_EQ(!j_.txtnumero[9]->isHidden(), outros_antes);
}

}  // namespace
