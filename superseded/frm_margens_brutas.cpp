/*
 * Describes the five calibration windows for raw printer output and builds, for each, the test job
 * sent from the margins typed into it. Each desenho_ function fills a DesenhoMargensBrutas with
 * the window's size and control places in twips, one column per label across with its settings key
 * and standard margin, an optional top margin, and an amostra function. The amostra functions turn
 * an AmostraBruta (the columns' and top margins, intensity, speed and sample code) into the list
 * of command lines in ZPL II or PPLA. registra_janelas_margens_brutas registers a factory per
 * window name that builds a fresh design each time the window opens.
 */
#include "frm_margens_brutas.h"

#include "platform/forms.h"
#include "platform/text.h"

namespace {

// Shared by the 30x10x3 window and both 10x30 windows.
const QString kTituloOcultaZpl = QStringLiteral("Calibrar Margens - Etiqueta Oculta - ZPL");

// Offsets a margin by n in its own numeric value: a margin of 25 with n = 130 gives "155".
QString soma(const MargemBruta& m, long long n) { return QString::number(m.pontos + n); }

// A ZPL II line whose field data may hold a full stop, which the printer takes as a
// double quote.
QString troca_ponto(QString linha) { return linha.replace(u'.', u'"'); }

// Every ZPL II sample opens with ~SD for the darkness taken from the intensity, ^XA to start the
// format and ^LT0 for no label-top shift.
QStringList abertura_zpl(const AmostraBruta& a) {
  return {QStringLiteral("~SD") + a.intensidade, QStringLiteral("^XA"), QStringLiteral("^LT0")};
}

// ^PR gets the same value for print and slew speed, so "4" gives "^PR4,4".
QString velocidade(const AmostraBruta& a) {
  return QStringLiteral("^PR") + a.velocidade + u',' + a.velocidade;
}

// Two box-front labels of fixed sample data, every field placed from its column's margin and
// the top margin.
TrabalhoBruto amostra_frente(const AmostraBruta& a) {
  QStringList l = abertura_zpl(a);
  l << QStringLiteral("^LH0,0") << velocidade(a);
  const QString ouro = QStringLiteral("OURO");
  const QString preco = QStringLiteral("139,99");
  // Each field below is the column margin or the top margin plus a fixed offset, so moving one
  // margin shifts all fields of that column together.
  const MargemBruta& t = a.superior;
  for (size_t col = 0; col < a.colunas.size(); ++col) {
    const MargemBruta& m = a.colunas[col];
    const QString fo = QStringLiteral("^FO");
    l << fo + m.texto + u',' + t.texto + QStringLiteral("^A0N,100,80^FD267^FS");
    l << troca_ponto(fo + soma(m, 130) + u',' + t.texto + QStringLiteral("^A0N,35,20^FH\\^FD") +
                     ouro.mid(0, 12) + QStringLiteral("^FS"));
    l << troca_ponto(fo + soma(m, 130) + u',' + soma(t, 40) + QStringLiteral("^A0N,35,20^FH\\^FD") +
                     ouro.mid(12, 12) + QStringLiteral("^FS"));
    l << fo + soma(m, 220) + u',' + soma(t, 30) + QStringLiteral("^A0N,70,60^FD35^FS");
    // rightJustified pads "139,99" with three spaces to nine characters, keeping the price's right
    // edge where a longer price would end.
    l << fo + soma(m, 55) + u',' + soma(t, 270) + QStringLiteral("^A0N,60,40^FD") +
             preco.rightJustified(9, u' ') + QStringLiteral("^FS");
    l << troca_ponto(fo + m.texto + u',' + soma(t, 100) +
                     QStringLiteral("^A0N,30,20^FDMARBETA 170000 FE FST SND^FS"));
    l << troca_ponto(fo + m.texto + u',' + soma(t, 130) + QStringLiteral("^A0N,30,20^FDAL^FS"));
    l << troca_ponto(fo + soma(m, 1) + u',' + soma(t, 160) +
                     QStringLiteral("^BY2^BCN,70,N,N,N,D^FD1000000115475^FS"));
    // The first column prints ten digits and every other column nine.
    l << troca_ponto(fo + soma(m, 70) + u',' + soma(t, 240) + QStringLiteral("^A0N,30,30^FD") +
                     (col == 0 ? QStringLiteral("5016267001") : QStringLiteral("501626700")) +
                     QStringLiteral("^FS"));
    l << troca_ponto(fo + soma(m, 245) + u',' + soma(t, 130) +
                     QStringLiteral("^A0N,30,20^FDF2^FS"));
  }
  l << QStringLiteral("^XZ");
  // The intensity and speed travel beside the lines in the returned job.
  return {l, {a.intensidade, a.velocidade}};
}

// One row of hidden labels, each column's field carrying the sample code; `fonte` is the
// font command with its orientation.
TrabalhoBruto amostra_oculta(const AmostraBruta& a, const QString& fonte) {
  QStringList l = abertura_zpl(a);
  // ^PQ1,,1,Y asks for one label of the format.
  l << QStringLiteral("^PQ1,,1,Y") << QStringLiteral("^LH0,0") << velocidade(a);
  // The code is trimmed once here, so every column and the returned job carry the same trimmed
  // text; amostra_ppla uses a.codigo as typed.
  const QString codigo = text::trim(a.codigo);
  for (const MargemBruta& m : a.colunas)
    l << QStringLiteral("^FO") + m.texto + u',' + a.superior.texto + fonte + QStringLiteral("^FD") +
             codigo + QStringLiteral("^FS");
  l << QStringLiteral("^XZ");
  return {l, {codigo, a.intensidade, a.velocidade}};
}

// A PPLA column: at least four digits with leading zeros, a minus sign in front.
QString coluna_ppla(const MargemBruta& m) {
  // 37 gives "0037", -5 gives "-0005", 12345 keeps all five digits.
  const QString digitos =
      QString::number(m.pontos < 0 ? -m.pontos : m.pontos).rightJustified(4, u'0');
  return m.pontos < 0 ? u'-' + digitos : digitos;
}

TrabalhoBruto amostra_ppla(const AmostraBruta& a) {
  const QChar stx(2);
  const QChar soh(1);
  // The fixed setup lines open the PPLA job; none of them depends on the sample's values.
  QStringList l{
      stx + QStringLiteral("n"),  stx + QStringLiteral("M0500"), stx + QStringLiteral("O0220"),
      stx + QStringLiteral("V0"), stx + QStringLiteral("f220"),  soh + QStringLiteral("D"),
      stx + QStringLiteral("L"),  QStringLiteral("D11"),         QStringLiteral("A2")};
  // One record per column, built from a fixed prefix, the column field and the untrimmed code;
  // PPLA takes no top margin here.
  for (const MargemBruta& m : a.colunas)
    l << QStringLiteral("19110050015") + coluna_ppla(m) + a.codigo;
  // The trailing lines close the job after the last column's record.
  l << QStringLiteral("Q0001") << QStringLiteral("E");
  return {l, {a.codigo}};
}

// A rectangle in twips: left, top, width and height.
QRect tw(int x, int y, int w, int h) { return QRect(x, y, w, h); }

// Column k's controls: named Label2 to Label4, Picture1 to Picture3 and txtmargem1 to
// txtmargem3, or as control arrays, Label2(k), Picture1(k), txtmargem1(k).
DesenhoMargensBrutas::Coluna coluna(const QString& chave, const QString& padrao, int k,
                                    const QRect& lugarPadrao, const QRect& lugarFigura,
                                    const QRect& lugarCaixa, bool matriz) {
  // For k = 1 the names are Label3, Picture2 and txtmargem2, or with matriz Label2(1), Picture1(1)
  // and txtmargem1(1).
  const auto nome = [&](const QString& base, int primeiro) {
    return matriz ? QStringLiteral("%1%2(%3)").arg(base).arg(primeiro).arg(k)
                  : base + QString::number(primeiro + k);
  };
  return {chave,
          padrao,
          nome(QStringLiteral("Label"), 2),
          lugarPadrao,
          nome(QStringLiteral("Picture"), 1),
          lugarFigura,
          nome(QStringLiteral("txtmargem"), 1),
          lugarCaixa};
}

// The 30x10x3 windows share their frame's upper part: three columns 1800 twips apart.
void tres_colunas(DesenhoMargensBrutas& d, const QStringList& chaves, const QStringList& padroes) {
  const int xPadrao[] = {960, 2880, 4680};
  const int xFigura[] = {360, 2160, 3960};
  const int xCaixa[] = {840, 2760, 4560};
  // Every column has the same sizes and vertical places; only the three x positions differ.
  for (int k = 0; k < 3; ++k) {
    d.colunas.push_back(coluna(chaves[k], padroes[k], k, tw(xPadrao[k], 480, 375, 255),
                               tw(xFigura[k], 840, 1695, 615), tw(xCaixa[k], 1680, 615, 285),
                               false));
  }
  d.lugarLabel1 = tw(480, 240, 5175, 255);
  d.lugarLabel5 = tw(120, 1680, 735, 375);
  d.temCodigo = true;
  d.lugarCodigo = tw(4320, 2040, 1095, 285);
  // Both 30x10x3 windows, ZPL II and PPLA, share this test batch and code box.
  d.lote = kLoteTesteOculta;
}

// Three buttons 1815 twips wide at x 120, 2160 and 4200, all at the given top.
DesenhoMargensBrutas::Botoes botoes_iguais(int topo) {
  return {tw(120, topo, 1815, 495), tw(2160, topo, 1815, 495), tw(4200, topo, 1815, 495)};
}

}  // namespace

DesenhoMargensBrutas desenho_FrmMargensCxZPL() {
  DesenhoMargensBrutas d;
  d.titulo = QStringLiteral("Calibrar Margens - Etiqueta Frente de Caixa - ZPL");
  d.larguraTwips = 6825;
  d.alturaTwips = 5070;
  d.tituloMoldura = QStringLiteral("Etiqueta 40x45x2");
  d.lugarMoldura = tw(240, 120, 6495, 4815);
  d.lugarLabel1 = tw(480, 240, 4335, 255);
  // The two columns are written out in full because their picture boxes, 2175 wide, are larger
  // than those of the other windows.
  d.colunas = {
      {QStringLiteral("Margem_frente_zpl_1"), QStringLiteral("25"), QStringLiteral("Label2"),
       tw(1320, 480, 375, 255), QStringLiteral("Picture1"), tw(360, 840, 2175, 1695),
       QStringLiteral("txtmargem1"), tw(1080, 2880, 615, 285)},
      {QStringLiteral("Margem_frente_zpl_2"), QStringLiteral("340"), QStringLiteral("Label3"),
       tw(3720, 480, 375, 255), QStringLiteral("Picture2"), tw(2760, 840, 2175, 1695),
       QStringLiteral("txtmargem2"), tw(3480, 2880, 615, 285)},
  };
  d.lugarLabel5 = tw(120, 2760, 735, 375);
  d.temSuperior = true;
  d.chaveSuperior = QStringLiteral("Margem_frente_zpl_2_superior");
  d.lugarLabel6 = tw(120, 3240, 1455, 255);
  d.lugarSuperior = tw(1080, 3480, 615, 285);
  // No label shows the top standard, and loading and saving disagree on it.
  d.superiorCarga = QStringLiteral("3");
  d.superiorGravacao = QStringLiteral("10");
  // Among the five windows only this one sets decimal.
  d.decimal = true;
  d.botoes = botoes_iguais(3960);
  d.lote = kLoteTesteFrente;
  d.amostra = amostra_frente;
  return d;
}

// The top margin loads and saves with the same standard, 30.
DesenhoMargensBrutas desenho_FrmMargensOcultaZPL() {
  DesenhoMargensBrutas d;
  d.titulo = kTituloOcultaZpl;
  d.larguraTwips = 6615;
  d.alturaTwips = 4035;
  d.tituloMoldura = QStringLiteral("Etiqueta 30x10x3");
  d.lugarMoldura = tw(240, 120, 6135, 3615);
  tres_colunas(d,
               {QStringLiteral("Margem_oculta_zpl_1"), QStringLiteral("Margem_oculta_zpl_2"),
                QStringLiteral("Margem_oculta_zpl_3")},
               {QStringLiteral("55"), QStringLiteral("305"), QStringLiteral("570")});
  d.temSuperior = true;
  d.chaveSuperior = QStringLiteral("Margem_oculta_zpl_3_superior");
  d.lugarLabel6 = tw(120, 2280, 1455, 255);
  d.lugarSuperior = tw(720, 2520, 735, 285);
  d.superiorCarga = QStringLiteral("30");
  d.superiorGravacao = QStringLiteral("30");
  d.botoes = botoes_iguais(2880);
  // N keeps the field upright; the 10x30 windows use B, ZPL II's rotation read from bottom to top.
  d.amostra = [](const AmostraBruta& a) { return amostra_oculta(a, QStringLiteral("^A0N,55,45")); };
  return d;
}

// No top margin here, matching amostra_ppla, which never reads a.superior.
DesenhoMargensBrutas desenho_FrmMargensOcultaPPLa() {
  DesenhoMargensBrutas d;
  d.titulo = QStringLiteral("Calibrar Margens - Etiqueta Oculta - PPLA");
  d.larguraTwips = 6555;
  d.alturaTwips = 3390;
  d.tituloMoldura = QStringLiteral("Etiqueta 30x10x3");
  d.lugarMoldura = tw(240, 120, 6135, 3135);
  tres_colunas(d,
               {QStringLiteral("Margem_oculta_ppla_1"), QStringLiteral("Margem_oculta_ppla_2"),
                QStringLiteral("Margem_oculta_ppla_3")},
               {QStringLiteral("22"), QStringLiteral("150"), QStringLiteral("275")});
  d.botoes = botoes_iguais(2400);
  d.amostra = amostra_ppla;
  return d;
}

DesenhoMargensBrutas desenho_FrmMargensOcultaZPL10x30(int colunas) {
  // Any count other than 8 takes the seven-column sizes and captions, while the loop still builds
  // as many columns as asked.
  const bool oito = colunas == 8;
  DesenhoMargensBrutas d;
  d.titulo = kTituloOcultaZpl;
  d.larguraTwips = oito ? 6960 : 6195;
  d.alturaTwips = oito ? 5085 : 5250;
  d.tituloMoldura = oito ? QStringLiteral("Etiqueta 10x30x8") : QStringLiteral("Etiqueta 10x30x7");
  d.lugarMoldura = oito ? tw(240, 120, 6495, 4815) : tw(240, 120, 5775, 4695);
  d.lugarLabel1 = tw(480, 240, 5175, 255);
  for (int k = 0; k < colunas; ++k) {
    // The eighth column stands a little apart from the regular steps of 720 twips.
    const int xPadrao = k == 7 ? 5760 : 600 + 720 * k;
    const int x = k == 7 ? 5520 : 360 + 720 * k;
    // The keys run Margem_oculta_zpl_71 to _78 for both windows, so the seven- and eight-column
    // windows share their first seven margins; standards go 40, 160, 280 and so on up to 880 for
    // the eighth.
    d.colunas.push_back(coluna(QStringLiteral("Margem_oculta_zpl_7%1").arg(k + 1),
                               QString::number(40 + 120 * k), k, tw(xPadrao, 480, 375, 255),
                               tw(x, 720, 615, 1695), tw(x, 2760, 615, 285), true));
  }
  d.lugarLabel5 = tw(120, 2520, 1095, 375);
  d.temSuperior = true;
  d.chaveSuperior = oito ? QStringLiteral("Margem_oculta_zpl_8_superior")
                         : QStringLiteral("Margem_oculta_zpl_7_superior");
  d.lugarLabel6 = tw(120, 3240, 1455, 255);
  d.lugarSuperior = tw(720, 3480, 735, 285);
  d.superiorCarga = QStringLiteral("70");
  d.superiorGravacao = QStringLiteral("70");
  // Only these two windows set corrigeOrdem.
  d.corrigeOrdem = true;
  d.temCodigo = true;
  d.lugarCodigo = tw(4320, 3120, 1095, 285);
  // Narrower buttons than the other windows, the third 1335 twips wide and at x 4080.
  d.botoes = {tw(120, 3960, 1575, 495), tw(2160, 3960, 1575, 495), tw(4080, 3960, 1335, 495)};
  d.lote = kLoteTesteOculta;
  d.amostra = [](const AmostraBruta& a) { return amostra_oculta(a, QStringLiteral("^A0B,55,45")); };
  return d;
}

void registra_janelas_margens_brutas(JanelaSaidaBruta& principal) {
  JanelaSaidaBruta* p = &principal;
  // The 10x30 entries are lambdas without captures, which convert to the plain function pointer
  // the table holds.
  const std::pair<QString, DesenhoMargensBrutas (*)()> janelas[] = {
      {kFrmMargensCxZPL, desenho_FrmMargensCxZPL},
      {kFrmMargensOcultaZPL, desenho_FrmMargensOcultaZPL},
      {kFrmMargensOcultaPPLa, desenho_FrmMargensOcultaPPLa},
      {kFrmMargensOculta7ZPL, [] { return desenho_FrmMargensOcultaZPL10x30(7); }},
      {kFrmMargensOculta8ZPL, [] { return desenho_FrmMargensOcultaZPL10x30(8); }},
  };
  for (const auto& [nome, desenho] : janelas) {
    // desenho() runs inside the factory, so each opening of a window builds its design afresh.
    windows::registerWindow(
        nome, [p, desenho = desenho] { return new JanelaMargensBrutas(desenho(), *p); });
  }
}
