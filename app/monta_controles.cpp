/*
 * Builds every control of the main window in code, each at a fixed position in twips, and returns
 * them all in one Controles value. There are three areas. The order area is Frame4 with the hidden
 * Frame2 below it. The product panel Frame1 holds the hang-tag materials. The corrugated panel
 * Frame3 is built on the same rectangle as Frame1 and starts hidden. Small helpers give each
 * control its name, its position and Arial bold 9.75. After everything is built, one tab order is
 * chained through all the panels, the buttons and the printer list.
 */
#include "monta_controles.h"

#include "platform/controls.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace {

using controls::twips;

// The main window's fonts: Arial in pixel sizes, so the form looks the same whatever the
// screen's density.
QFont fonte(double pontos, bool negrito) {
  // Every font on this form goes through here, so the face is always Arial and only the size and
  // weight change.
  return controls::font(QStringLiteral("Arial"), pontos, negrito);
}

// The default caption height in twips, used when a caller gives no height.
constexpr int kAlturaRotulo = 240;

// The window's own controls: captions, boxes, frames and buttons in Arial bold 9.75 pt.
QLabel* rotulo(QWidget* pai, const QString& texto, int esquerda, int topo, int largura,
               const QString& nome = QString(), int altura = kAlturaRotulo) {
  // The name, when one is given, is the control's object name; captions built without one are not
  // kept in Controles.
  QLabel* l = controls::label(pai, nome, texto, twips(esquerda, topo, largura, altura));
  l->setFont(fonte(9.75, true));
  return l;
}

// Bit flags that combine with |. For example, Travada | Direita is a read-only box with its text
// aligned right.
enum Caixa { Livre = 0, Travada = 1, Direita = 2, Centro = 4 };

QLineEdit* texto(QWidget* pai, const QString& nome, int esquerda, int topo, int largura, int altura,
                 int modo = Livre) {
  QLineEdit* t = controls::textBox(pai, nome, twips(esquerda, topo, largura, altura));
  t->setFont(fonte(9.75, true));
  // Any value with the Travada bit set makes the box read-only.
  t->setReadOnly(modo & Travada);
  if (modo & Direita) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // If both Direita and Centro are given, Centro wins because it is applied last.
  if (modo & Centro) t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  return t;
}

// Lists keep the font controls::list gives them; the volume lists set their own font afterwards.
QComboBox* lista(QWidget* pai, const QString& nome, int esquerda, int topo, int largura,
                 int altura) {
  return controls::list(pai, nome, twips(esquerda, topo, largura, altura));
}

QGroupBox* moldura(QWidget* pai, const QString& nome, const QString& titulo, int esquerda, int topo,
                   int largura, int altura) {
  // Captions inside a frame keep their own bold font even though the frame sets one too.
  QGroupBox* g = controls::frame(pai, nome, titulo, twips(esquerda, topo, largura, altura));
  g->setFont(fonte(9.75, true));
  return g;
}

// The long captions of this form's buttons wrap onto a second line.
QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, int esquerda, int topo,
                   int largura, int altura) {
  QPushButton* b = controls::button(pai, nome, texto, twips(esquerda, topo, largura, altura),
                                    controls::Caption::Wraps);
  b->setFont(fonte(9.75, true));
  return b;
}

// A picture holder; the images themselves are set later, once start-up has loaded them.
QLabel* imagem(QWidget* pai, const QString& nome, int esquerda, int topo, int largura, int altura) {
  return controls::picture(pai, nome, twips(esquerda, topo, largura, altura));
}

void monta_pedido(QWidget* janela, Controles& c) {
  // The order area, placed to the right of the logo that fills the top-left corner.
  c.Frame4 = moldura(janela, QStringLiteral("Frame4"), QStringLiteral("Selecione o Pedido"), 3360,
                     240, 5655, 1095);
  c.Label2 = rotulo(c.Frame4, QStringLiteral("Pedido"), 120, 240, 1695, QStringLiteral("Label2"));
  c.txtarquivo = texto(c.Frame4, QStringLiteral("txtarquivo"), 120, 480, 1695, 375);
  // A preset order number, which le_configuracao replaces when the settings file has one.
  c.txtarquivo->setText(QStringLiteral("1400050831"));
  c.Label3 = rotulo(c.Frame4, QStringLiteral("Tipo"), 3120, 240, 2175, QStringLiteral("Label3"));
  c.cmbtipo = lista(c.Frame4, QStringLiteral("cmbtipo"), 3120, 480, 2175, 315);

  // Has no title and is hidden at the end of this function.
  c.Frame2 = moldura(janela, QStringLiteral("Frame2"), QString(), 3360, 1320, 5655, 1095);
  c.Label28 =
      rotulo(c.Frame2, QStringLiteral("Empresa"), 120, 240, 2415, QStringLiteral("Label28"));
  c.txtcliente = texto(c.Frame2, QStringLiteral("txtcliente"), 120, 480, 2415, 375);
  c.Label31 =
      rotulo(c.Frame2, QStringLiteral("Adicionar"), 3120, 240, 1095, QStringLiteral("Label31"));
  // The only editable box in this frame that is aligned right.
  c.txtlote = texto(c.Frame2, QStringLiteral("txtlote"), 3120, 480, 615, 375, Direita);
  c.Frame2->hide();
}

void monta_produto(QWidget* janela, Controles& c) {
  // The product panel; Frame3 is later built on this same rectangle.
  c.Frame1 = moldura(janela, QStringLiteral("Frame1"), QStringLiteral("Caixa / Oculta"), 0, 2520,
                     8775, 6135);
  QWidget* f = c.Frame1;
  rotulo(f, QStringLiteral("Produto"), 120, 240, 2000);
  c.cmb_referencia = lista(f, QStringLiteral("cmb_referencia"), 120, 480, 8175, 360);
  rotulo(f, QStringLiteral("Cod.Master"), 120, 960, 1695);
  c.txtcodigo = texto(f, QStringLiteral("txtcodigo"), 120, 1200, 1695, 360, Travada);
  rotulo(f, QStringLiteral("Cor"), 2040, 960, 2775);
  c.txtcor = texto(f, QStringLiteral("txtcor"), 2040, 1200, 2775, 360, Travada);
  rotulo(f, QStringLiteral("Semana"), 5040, 960, 975);
  c.txtsemana = texto(f, QStringLiteral("txtsemana"), 5040, 1200, 975, 360, Travada | Direita);
  rotulo(f, QStringLiteral("Faixa"), 6240, 960, 615);
  c.txtbandeira = texto(f, QStringLiteral("txtbandeira"), 6240, 1200, 615, 360, Travada | Centro);
  rotulo(f, QStringLiteral("Preço"), 7080, 960, 1215);
  c.txtpreco = texto(f, QStringLiteral("txtpreco"), 7080, 1200, 1215, 360, Travada | Direita);
  rotulo(f, QStringLiteral("Descrição"), 120, 1680, 5895);
  c.txtdescricao = texto(f, QStringLiteral("txtdescricao"), 120, 1920, 5895, 360, Travada);
  // Wider than the box below it, to the left, so that the caption shows whole in Arial bold.
  c.Label9 = rotulo(f, QStringLiteral("Promoção"), 6060, 1680, 1005, QStringLiteral("Label9"));
  // Centred so the caption sits over the narrower promotion box below it.
  c.Label9->setAlignment(Qt::AlignCenter);
  // The box starts at 6360 inside the caption's span of 6060 to 7065, so the caption overhangs it
  // on both sides.
  c.txtpromocao = texto(f, QStringLiteral("txtpromocao"), 6360, 1920, 615, 360, Travada | Centro);
  rotulo(f, QStringLiteral("Bandeira"), 7080, 1680, 1215);
  c.LBLTORNELZ =
      rotulo(f, QStringLiteral("TORNEL Z"), 7080, 1920, 1215, QStringLiteral("LBLTORNELZ"), 360);
  // A sunken panel border, so this read-only caption looks like the boxes beside it.
  c.LBLTORNELZ->setFrameShape(QFrame::Panel);
  c.LBLTORNELZ->setFrameShadow(QFrame::Sunken);
  c.LBLTORNELZ->setAlignment(Qt::AlignCenter);
  rotulo(f, QStringLiteral("Subsegmento"), 120, 2280, 3495);
  c.txtsubsegmento = texto(f, QStringLiteral("txtsubsegmento"), 120, 2520, 3495, 360, Travada);
  rotulo(f, QStringLiteral("Complemento"), 3840, 2280, 3495);
  c.txtcomplemento = texto(f, QStringLiteral("txtcomplemento"), 3840, 2520, 3495, 360, Travada);

  // Cells 0 to 6 form the first row and every later index goes on the second row; the column is j
  // % 7. Example: j = 9 gives a left edge of 840 + 720 * 2 = 2280, at top 4800.
  for (int j = 0; j < kCelulasGrade; ++j) {
    const int esquerda = 840 + 720 * (j % 7);
    const bool primeira = j < 7;
    // Only the first caption is offset, to 855 instead of 840; its box stays at 840.
    c.Label7[j] = rotulo(f, QString(), primeira && j == 0 ? 855 : esquerda, primeira ? 3840 : 4560,
                         615, QStringLiteral("Label7(%1)").arg(j), 255);
    c.Label7[j]->setAlignment(Qt::AlignCenter);
    c.txtnumero[j] = texto(f, QStringLiteral("txtnumero(%1)").arg(j), esquerda,
                           primeira ? 4080 : 4800, 615, 420, Travada | Direita);
  }
  c.Label71 =
      rotulo(f, QStringLiteral("Total de Pares"), 6480, 3840, 2175, QStringLiteral("Label71"));
  c.TXTPARES = texto(f, QStringLiteral("TXTPARES"), 6600, 4080, 1215, 420, Travada | Direita);
  c.Label72 = rotulo(f, QStringLiteral("Total de Etiquetas Ocultas"), 5760, 4560, 2895,
                     QStringLiteral("Label72"), 360);
  // Unlike TXTPARES, this box is not read-only, so the hidden-label count can be typed in.
  c.TXTOCULTAS = texto(f, QStringLiteral("TXTOCULTAS"), 6600, 4920, 1215, 420, Direita);

  // The hang-tag materials, shown only for hang tags.
  c.frmtag =
      moldura(f, QStringLiteral("frmtag"), QStringLiteral("Composição"), 120, 5280, 8535, 780);
  // Three parallel arrays: index i pairs a control name, its caption and where the created list is
  // stored.
  const char* materiais[] = {"cmbcabedal", "cmbforro", "cmbsola"};
  const char* titulos[] = {"Cabedal", "Forro", "Sola"};
  QComboBox** listas[] = {&c.cmbcabedal, &c.cmbforro, &c.cmbsola};
  for (int i = 0; i < 3; ++i) {
    // Columns sit 2800 twips apart, at 120, 2920 and 5720, and each list starts 900 to the right
    // of its caption.
    const int esquerda = 120 + 2800 * i;
    rotulo(c.frmtag, QString::fromUtf8(titulos[i]), esquerda, 330, 900);
    *listas[i] = lista(c.frmtag, QString::fromLatin1(materiais[i]), esquerda + 900, 300, 1700, 315);
  }

  // The photo sits beside the panel, in the column of the buttons.
  c.pctimage = imagem(janela, QStringLiteral("pctimage"), 8880, 2520, 1815, 1575);
  // The box frame shows the photo's place even while it holds no image.
  c.pctimage->setFrameShape(QFrame::Box);
  // The logo fills the top-left corner, next to the order area.
  c.pctlogo1 = imagem(janela, QStringLiteral("pctlogo1"), 120, 240, 3015, 2175);
}

void monta_corrugado(QWidget* janela, Controles& c) {
  c.Frame3 =
      moldura(janela, QStringLiteral("Frame3"), QStringLiteral("Corrugado"), 0, 2520, 8775, 6135);
  QWidget* f = c.Frame3;
  rotulo(f, QStringLiteral("Produto"), 120, 240, 2000);
  c.cmb_referencia1 = lista(f, QStringLiteral("cmb_referencia1"), 120, 480, 8175, 360);
  rotulo(f, QStringLiteral("Cod.Master"), 120, 960, 1815);
  c.txtcodigo1 = texto(f, QStringLiteral("txtcodigo1"), 120, 1200, 1815, 360, Travada);
  rotulo(f, QStringLiteral("Cor"), 2160, 960, 2895);
  c.txtcor1 = texto(f, QStringLiteral("txtcor1"), 2160, 1200, 2895, 360, Travada);
  rotulo(f, QStringLiteral("Semana"), 5280, 960, 855);
  c.txtsemana1 = texto(f, QStringLiteral("txtsemana1"), 5280, 1200, 855, 360, Travada);
  rotulo(f, QStringLiteral("Qte"), 6360, 960, 615);
  c.txtqte1 = texto(f, QStringLiteral("txtqte1"), 6360, 1200, 615, 360, Travada | Direita);
  rotulo(f, QStringLiteral("Descrição"), 120, 1560, 5895);
  c.txtdescricao1 = texto(f, QStringLiteral("txtdescricao1"), 120, 1800, 5895, 360, Travada);
  // The caption is hidden together with the prepack box below it.
  rotulo(f, QStringLiteral("Código Pré Pack"), 6360, 1560, 1935)->hide();
  c.txtprepack = texto(f, QStringLiteral("txtprepack"), 6360, 1800, 1935, 360, Travada);
  c.txtprepack->hide();
  rotulo(f, QStringLiteral("Grade"), 120, 2280, 4575);
  c.txtgrade1 = texto(f, QStringLiteral("txtgrade1"), 120, 2520, 4575, 360, Travada);
  // A second grade line directly under the first, with no caption of its own.
  c.txtgrade2 = texto(f, QStringLiteral("txtgrade2"), 120, 2880, 4575, 360, Travada);
  rotulo(f, QStringLiteral("Total/Grade"), 4920, 2640, 1095);
  c.txttotgrade = texto(f, QStringLiteral("txttotgrade"), 4920, 2880, 1095, 360, Travada | Centro);
  rotulo(f, QStringLiteral("Departamento"), 6360, 2280, 1935);
  c.txtdepartamento = texto(f, QStringLiteral("txtdepartamento"), 6360, 2520, 1935, 360, Travada);
  rotulo(f, QStringLiteral("Fornecedor"), 120, 3360, 5895);
  c.txtfornecedor1 = texto(f, QStringLiteral("txtfornecedor1"), 120, 3600, 5895, 360, Travada);
  // The EAN caption and box start hidden; JanelaTesteDoPadrao reports whether txtean is shown.
  c.lblean = rotulo(f, QStringLiteral("Código EAN"), 6240, 3360, 1815, QStringLiteral("lblean"));
  c.txtean = texto(f, QStringLiteral("txtean"), 6240, 3600, 1815, 360, Travada);
  c.lblean->hide();
  c.txtean->hide();
  rotulo(f, QStringLiteral("Destino"), 120, 3960, 5895);
  c.txtdestino1 = texto(f, QStringLiteral("txtdestino1"), 120, 4200, 5895, 360, Travada);
  rotulo(f, QStringLiteral("Volume"), 6360, 3960, 1335);
  c.txtvolume = texto(f, QStringLiteral("txtvolume"), 6360, 4200, 1335, 360, Travada);
  rotulo(f, QStringLiteral("Promoção"), 120, 4680, 3495);
  // This box and txtiniciopromocao are the only editable boxes on this panel.
  c.txtcampanha = texto(f, QStringLiteral("txtcampanha"), 120, 4920, 3495, 375);
  rotulo(f, QStringLiteral("Início da Promoção"), 120, 5400, 2295, QStringLiteral("Label17"));
  c.txtiniciopromocao = texto(f, QStringLiteral("txtiniciopromocao"), 120, 5640, 2295, 375);
  // Smaller captions so the volume labels fit in their narrow column.
  rotulo(f, QStringLiteral("Volume Inicial"), 6360, 4680, 1335)->setFont(fonte(8.25, true));
  c.cmb_vol1 = lista(f, QStringLiteral("cmb_vol1"), 6360, 4920, 1335, 345);
  c.cmb_vol1->setFont(fonte(9, true));
  rotulo(f, QStringLiteral("Volume Final"), 6360, 5280, 1335)->setFont(fonte(8.25, true));
  c.cmb_vol2 = lista(f, QStringLiteral("cmb_vol2"), 6360, 5520, 1335, 345);
  c.cmb_vol2->setFont(fonte(9, true));
  // Empty and hidden; other code only reads its text, through lblmax().
  c.lblmax = rotulo(f, QString(), 7920, 4680, 735, QStringLiteral("lblmax"), 255);
  c.lblmax->hide();
  c.Frame3->hide();
}

}  // namespace

// Builds the areas in order: order, product, corrugated. The buttons and the printer list are
// placed last, in the column to the right and along the bottom.
Controles monta_controles(QWidget* janela, std::function<void()> aoAbrirImpressoras) {
  Controles c;
  // The window's base font is plain 8.25; controls built by the helpers override it with bold
  // 9.75.
  janela->setFont(fonte(8.25, false));
  monta_pedido(janela, c);
  monta_produto(janela, c);
  monta_corrugado(janela, c);

  c.cmd_printacessorio = botao(janela, QStringLiteral("cmd_printacessorio"),
                               QStringLiteral("&Imprimir Etiquetas"), 8880, 4200, 1815, 735);
  c.cmd_calibra = botao(janela, QStringLiteral("cmd_calibra"),
                        QStringLiteral("&Calibrar Etiquetas"), 8880, 5280, 1815, 615);
  c.cmd_parametro = botao(janela, QStringLiteral("cmd_parametro"),
                          QStringLiteral("&Parâmetro de Impressão"), 8880, 6240, 1815, 615);
  c.cmd_sair =
      botao(janela, QStringLiteral("cmd_sair"), QStringLiteral("&Sair"), 8880, 7800, 1815, 735);
  rotulo(janela, QStringLiteral("Impressora"), 120, 8640, 2000, QStringLiteral("Label8"));
  // The callback runs when the operator opens this list, which is where the printers are listed
  // again.
  c.CMBPRINTER =
      controls::list(janela, QStringLiteral("CMBPRINTER"), controls::twips(120, 8880, 8655, 315),
                     std::move(aoAbrirImpressoras));

  // The tab order the operator walks with Enter and the arrows.
  QWidget* ordem[] = {c.txtarquivo,     c.cmbtipo,         c.txtcliente,    c.txtlote,
                      c.cmb_referencia, c.cmb_referencia1, c.txtcodigo,     c.txtcor,
                      c.txtsemana,      c.txtbandeira,     c.txtpreco,      c.txtdescricao,
                      c.txtpromocao,    c.txtsubsegmento,  c.txtcomplemento};
  // Links each consecutive pair; the first control only starts the chain.
  QWidget* anterior = nullptr;
  for (QWidget* w : ordem) {
    if (anterior) QWidget::setTabOrder(anterior, w);
    anterior = w;
  }
  // The grid boxes follow txtcomplemento in index order, so both rows are walked left to right,
  // one row after the other.
  for (QLineEdit* n : c.txtnumero) {
    QWidget::setTabOrder(anterior, n);
    anterior = n;
  }
  // Continues the chain from the last grid box, through the materials, the corrugated panel and
  // the buttons, ending at the printer list.
  QWidget* resto[] = {
      c.TXTPARES,   c.TXTOCULTAS,  c.cmbcabedal,         c.cmbforro,        c.cmbsola,
      c.txtcodigo1, c.txtcor1,     c.txtsemana1,         c.txtqte1,         c.txtdescricao1,
      c.txtgrade1,  c.txtgrade2,   c.txttotgrade,        c.txtdepartamento, c.txtfornecedor1,
      c.txtean,     c.txtdestino1, c.txtvolume,          c.txtcampanha,     c.txtiniciopromocao,
      c.cmb_vol1,   c.cmb_vol2,    c.cmd_printacessorio, c.cmd_calibra,     c.cmd_parametro,
      c.cmd_sair,   c.CMBPRINTER};
  for (QWidget* w : resto) {
    QWidget::setTabOrder(anterior, w);
    anterior = w;
  }
  return c;
}
