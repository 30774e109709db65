/*
 * Builds the hang-tag calibration window in twips, loads its boxes from the settings file, and
 * writes them back when Gravar is pressed. The six margin boxes, the height box Text1 and the
 * hidden tristate rotation box each map to one key of section MargemSuperiorTag or AlturaTag.
 * carrega reads them at the end of the constructor, and cmd_gravar_Click writes them and then
 * closes. paintEvent draws the tag outlines and dimension lines in twips scaled to pixels.
 */
#include "frm_calibra_tag.h"

#include "caixa_margem.h"
#include "platform/unhandled.h"

#include "labels/module1.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

const QString kSecaoTag = QStringLiteral("MargemSuperiorTag");
const QString kSecaoAltura = QStringLiteral("AlturaTag");
// Height in twips used when the file has none or a blank one.
const QString kAlturaPadrao = QStringLiteral("8000");

FrmCalibraTag::ImpressaoTeste& impressao_teste_instalada() {
  // One test print serves every window of this class; it stays empty until setImpressaoTeste.
  static FrmCalibraTag::ImpressaoTeste teste;
  return teste;
}

QPointF ponto(double xTwips, double yTwips) {
  // Fixed 15 twips per pixel, so (600, 3960) becomes (40, 264).
  return QPointF(xTwips / units::kTwipsPerPixel, yTwips / units::kTwipsPerPixel);
}

// A dimension line with an arrow head at both ends.
void cota(QPainter& p, QPointF de, QPointF ate) {
  p.drawLine(de, ate);
  const QLineF linha(de, ate);
  const double comprimento = 5.0;
  // At the start point the heads point along the line toward the end; at the end point the angle
  // is turned 180 degrees so they point back. Each head is two 5-pixel strokes 25 degrees to
  // either side, leaving an arrow tip on each end point.
  for (const auto& [ponta, angulo] :
       {std::pair{de, linha.angle()}, std::pair{ate, linha.angle() + 180}}) {
    QLineF aba1 = QLineF::fromPolar(comprimento, angulo + 25).translated(ponta);
    QLineF aba2 = QLineF::fromPolar(comprimento, angulo - 25).translated(ponta);
    p.drawLine(aba1);
    p.drawLine(aba2);
  }
}

}  // namespace

FrmCalibraTag::FrmCalibraTag() {
  using namespace controls;
  smallWindow(this, QStringLiteral("Calibrar Margens - Tag"), 8640, 7290);

  // The text block and the pictogram block of each of the two tags.
  whiteArea(this, QStringLiteral("Picture1"), twips(840, 960, 3015, 1095));
  whiteArea(this, QStringLiteral("Picture3"), twips(4560, 960, 3015, 1095));
  whiteArea(this, QStringLiteral("Picture2"), twips(2640, 2640, 1215, 1095));
  whiteArea(this, QStringLiteral("Picture4"), twips(6360, 2640, 1215, 1095));
  for (auto [nome, texto, x, y] :
       {std::tuple{"lblcotaMargemSuperior", "Margem superior", 1200, 720},
        std::tuple{"lblcotaMargemPictograma", "Margem superior do pictograma", 3960, 2280},
        std::tuple{"lblcotaColuna1", "M.E. 1º Coluna", 840, 2760},
        std::tuple{"lblcotaColuna2", "M.E. 2º Coluna", 4680, 3120}}) {
    // adjustSize fits the label to its text, so the 2000-twip width only seeds the geometry.
    label(this, QString::fromLatin1(nome), QString::fromUtf8(texto), twips(x, y, 2000, 255))
        ->adjustSize();
  }

  struct Margem {
    // Where the created box is stored, so that the loop fills each member field.
    QLineEdit** caixa;
    const char* nome;
    const char* legenda;
    int xCaixa, xLegenda, xMm, y;
  };
  const Margem margens[] = {
      {&txtmargemsuperiorTag_, "txtmargemsuperiorTag", "Margem superior", 2760, 600, 3600, 4200},
      {&txtmargem1Coluna_, "txtmargem1Coluna", "Margem esquerda da 1º Coluna", 2760, 600, 3600,
       4680},
      {&txtmargem2Coluna_, "txtmargem2Coluna", "Margem esquerda da 2º coluna", 2760, 600, 3600,
       5160},
      {&txtmargemsuperiorPictograma_, "txtmargemsuperiorPictograma",
       "Margem superior do Pictograma", 6720, 4560, 7560, 4200},
      {&txtmargem1ColunaPicto_, "txtmargem1ColunaPicto", "Margem esquerda da 1º Coluna", 6720, 4560,
       7560, 4680},
      {&txtmargem2ColunaPicto_, "txtmargem2ColunaPicto", "Margem esquerda da 2º coluna", 6720, 4560,
       7560, 5160},
  };
  for (const Margem& m : margens) {
    const QString nome = QString::fromLatin1(m.nome);
    // The caption is named from the box without its "txt": txtmargem1Coluna gives
    // lblmargem1Coluna. Its width ends 60 twips before the box (2760 - 600 - 60 = 2100).
    label(this, QStringLiteral("lbl") + nome.mid(3), QString::fromUtf8(m.legenda),
          twips(m.xLegenda, m.y, m.xCaixa - m.xLegenda - 60, 375));
    *m.caixa = textBox(this, nome, twips(m.xCaixa, m.y, 735, 375));
    // These boxes get no length limit.
    aplica_regras_margem(*m.caixa);
    label(this, QStringLiteral("lblmm") + nome.mid(3), QStringLiteral("mm"),
          twips(m.xMm, m.y + 120, 375, 255));
  }

  label(this, QStringLiteral("lblaltura"), QStringLiteral("Altura"), twips(4800, 120, 555, 255));
  // Text1 gets none of the margin-box key rules.
  Text1_ = textBox(this, QStringLiteral("Text1"), twips(5400, 120, 1695, 285));

  // Shown, never read or written: the height of a tag for the operator's eye.
  label(this, QStringLiteral("lblalturaEtiqueta"), QStringLiteral("Altura da Etiqueta"),
        twips(4560, 5760, 2100, 255));
  TXTALTURA_ = textBox(this, QStringLiteral("TXTALTURA"), twips(6720, 5760, 735, 285));
  TXTALTURA_->setText(QStringLiteral("55"));
  label(this, QStringLiteral("lblmmAltura"), QStringLiteral("mm"), twips(7560, 5880, 375, 255));

  // Never shown: it only carries the key rotacao from loading to saving and to the test print.
  chkrotacao_ = new QCheckBox(QStringLiteral("Impressão Invertida - 180º (ZPL)"), this);
  chkrotacao_->setObjectName(QStringLiteral("chkrotacao"));
  chkrotacao_->setGeometry(twips(600, 5760, 2895, 495));
  // Three states, so the key values 0, 1 and 2 all survive a load and a save.
  chkrotacao_->setTristate(true);
  chkrotacao_->hide();

  QPushButton* gravar = button(this, QStringLiteral("cmd_gravar"),
                               QStringLiteral("&Gravar Margens"), twips(1680, 6360, 1815, 495));
  QPushButton* teste = button(this, QStringLiteral("cmd_teste"),
                              QStringLiteral("&Impressão de Teste"), twips(3720, 6360, 1815, 495));
  QPushButton* sair = button(this, QStringLiteral("cmd_exit"), QStringLiteral("&Sair"),
                             twips(5760, 6360, 1815, 495));
  connect(gravar, &QPushButton::clicked, this,
          [this] { unhandled::guard([this] { cmd_gravar_Click(); }); });
  connect(teste, &QPushButton::clicked, this, [this] {
    unhandled::guard([this] {
      // The installed print is looked up on each click, not when the window is built, so it may be
      // installed later.
      if (impressao_teste_instalada()) impressao_teste_instalada()(*this);
    });
  });
  connect(sair, &QPushButton::clicked, this, [this] { unhandled::guard([this] { close(); }); });

  // Loads only after every box exists, since carrega writes into them.
  carrega();
}

void FrmCalibraTag::setImpressaoTeste(ImpressaoTeste teste) {
  impressao_teste_instalada() = std::move(teste);
}

int FrmCalibraTag::rotacao() const {
  switch (chkrotacao_->checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void FrmCalibraTag::define_rotacao(const QString& valor) {
  // 0, 1 and 2 are the box's own states; anything else a hand-edited file may hold leaves it
  // unticked rather than stopping the window.
  const auto numero = text::parseInt16(valor);
  Qt::CheckState estado = Qt::Unchecked;
  if (numero == 1) estado = Qt::Checked;
  if (numero == 2) estado = Qt::PartiallyChecked;
  chkrotacao_->setCheckState(estado);
}

void FrmCalibraTag::carrega() {
  for (QLineEdit* c : {txtmargemsuperiorTag_, txtmargemsuperiorPictograma_, txtmargem1Coluna_,
                       txtmargem2Coluna_}) {
    c->clear();
  }
  // Defaults come first, so a missing file leaves height 8000 and the rotation unticked.
  Text1_->setText(kAlturaPadrao);
  chkrotacao_->setCheckState(Qt::Unchecked);

  const QString arquivo = caminho_arquivo_ini();
  if (files::fileExists(arquivo)) {
    const std::pair<QLineEdit*, const char*> margens[] = {
        {txtmargemsuperiorTag_, "msTag"},           {txtmargemsuperiorPictograma_, "msPictograma"},
        {txtmargem1Coluna_, "mgColuna1"},           {txtmargem2Coluna_, "mgColuna2"},
        {txtmargem1ColunaPicto_, "mgColuna1Picto"}, {txtmargem2ColunaPicto_, "mgColuna2Picto"}};
    for (const auto& [caixa, chave] : margens)
      preenche_caixa(caixa, le_ini(arquivo, kSecaoTag, QString::fromLatin1(chave), QString()));
    // A missing rotacao key reads as "0", which leaves the box unticked.
    define_rotacao(le_ini(arquivo, kSecaoTag, QStringLiteral("rotacao"), QStringLiteral("0")));
    preenche_caixa(Text1_, le_ini(arquivo, kSecaoAltura, QStringLiteral("alturatag"), QString()));
  }
  // Covers a height key that is missing or holds only blanks.
  if (text::isBlank(Text1_->text())) Text1_->setText(kAlturaPadrao);
}

void FrmCalibraTag::cmd_gravar_Click() {
  GravaIni ini(caminho_arquivo_ini());
  // The margins are written as typed, blank included: hang tags have no standard margins.
  const std::pair<const char*, QLineEdit*> margens[] = {
      {"msTag", txtmargemsuperiorTag_},           {"msPictograma", txtmargemsuperiorPictograma_},
      {"mgColuna1", txtmargem1Coluna_},           {"mgColuna2", txtmargem2Coluna_},
      {"mgColuna1Picto", txtmargem1ColunaPicto_}, {"mgColuna2Picto", txtmargem2ColunaPicto_}};
  for (const auto& [chave, caixa] : margens)
    ini.grava(kSecaoTag, QString::fromLatin1(chave), caixa->text());
  // Written as 0, 1 or 2, the form that define_rotacao reads back.
  ini.grava(kSecaoTag, QStringLiteral("rotacao"), QString::number(rotacao()));
  ini.grava(kSecaoAltura, QStringLiteral("alturatag"), Text1_->text());
  ini.confere();
  // If the write or its check throws, close is skipped and the button's guard reports the failure.
  close();
}

void FrmCalibraTag::paintEvent(QPaintEvent*) {
  // Painting goes through the guard too, so a throw here does not leave paintEvent.
  unhandled::guard([this] {
    QPainter p(this);
    // No antialiasing, so the 1-pixel lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen tracejada(Qt::black, 1, Qt::DashLine);
    p.setPen(tracejada);
    // The row of two tags: dashed top and bottom edges across the window...
    p.drawLine(ponto(600, 600), ponto(8160, 600));
    p.drawLine(ponto(600, 3960), ponto(8160, 3960));
    // ...and the edges of the two tags.
    p.setPen(QPen(Qt::black, 1));
    // The edges fall at pixel columns 40, 288 and 536, which gives two tags 248 pixels wide.
    for (int x : {600, 4320, 8040}) p.drawLine(ponto(x, 600), ponto(x, 3960));
    // What each margin measures.
    cota(p, ponto(1080, 600), ponto(1080, 960));
    // Pictogram top margin: from the tag top down to Picture2 at 2640.
    cota(p, ponto(3840, 600), ponto(3840, 2640));
    // The column margins run from the left edge (600) to the first column's pictogram block
    // Picture2 (x 2640) and to the second column's Picture4 (x 6360).
    cota(p, ponto(600, 3120), ponto(2640, 3120));
    cota(p, ponto(600, 3480), ponto(6360, 3480));
  });
}
