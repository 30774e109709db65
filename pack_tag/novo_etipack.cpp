#include "novo_etipack.h"

#include "desenho_pack.h"
#include "gera_qrcode.h"
#include "requisicao_qrcode.h"
#include "separa_string.h"
#include "volume_pack.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

const QString kAcessorios = QStringLiteral("ACESSÓRIOS");
constexpr int kMaxCaracteres = 26;  // supplier and description

// The frame's origin lies this far left of and above the text origin.
constexpr float kRecuoMolduraX = 2.7f;
constexpr float kRecuoMolduraY = 3.0f;

// The campaign in one or two lines. A campaign of one word comes back on line 2 of the
// split and is printed as line 1.
DuasLinhas linhas_campanha(const QString& campanha) {
  if (text::isBlank(campanha)) return {};
  const DuasLinhas linhas = divide_em_duas_linhas(campanha);
  if (linhas.linha1.isEmpty()) return {linhas.linha2, QString()};
  return linhas;
}

// The department, always "ACESSÓRIOS" when the order has no department column; the box is
// filled just for the print.
void departamento(JanelaPackTag& janela) {
  if (!janela.tem_departamento()) janela.set_txtdepartamento(kAcessorios);
  const QString departamento = janela.txtdepartamento();
  fonte_arial_ajustada(departamento, kAjusteDepartamento, false);
  texto_centrado_pack(21.5, 39, departamento);
  if (!janela.tem_departamento()) janela.set_txtdepartamento(QString());
}

void campanha(const DuasLinhas& linhas) {
  if (linhas.linha1.isEmpty() && linhas.linha2.isEmpty()) return;
  if (linhas.linha2.isEmpty()) {
    fonte_arial_ajustada(linhas.linha1, kAjusteCampanha, true);
    texto_centrado_pack(70.5, 25, linhas.linha1);
    return;
  }
  fonte_arial_ajustada(linhas.linha1, kAjusteCampanha, true);
  texto_centrado_pack(71.5, 18.5, linhas.linha1);
  fonte_arial_ajustada(linhas.linha2, kAjusteCampanha, true);
  texto_centrado_pack(71.5, 28.5, linhas.linha2);
}

void inicio_promocao(const JanelaPackTag& janela) {
  const QString inicio = text::trim(janela.txtiniciopromocao());
  if (inicio.isEmpty()) return;
  fonte_arial(16, false);
  texto_centrado_pack(70, 39, QStringLiteral("Início: ") + inicio);
}

// A grid line is fitted on the first volume; the later volumes of the job print it at the
// size it reached then (0: not fitted yet).
void linha_grade(const QString& linha, double yMm, double& tamanhoLembrado) {
  if (tamanhoLembrado == 0) {
    fonte_arial_ajustada(linha, kAjusteGrade, false);
    tamanhoLembrado = printers::current().font().sizePt;
  } else {
    fonte_arial(tamanhoLembrado, false);
  }
  texto_centrado_pack(21.7, yMm, linha);
}

// Totals of four digits are shrunk into the column and set a little lower. A total that is
// not a 16-bit number prints as a small one.
void total(const QString& m_total) {
  const auto valor = text::parseInt16(m_total);
  if (valor && *valor >= 1000) {
    fonte_arial_ajustada(m_total, kAjusteTotal, false);
    texto_pack(17, 114.4, m_total);
  } else {
    fonte_arial(44, false);
    texto_pack(17, 110.3, m_total);
  }
}

// The QR picture of the volume's pack code; the box is cleared first so a missing picture
// never repeats the previous volume's.
void qrcode(JanelaPackTag& janela) {
  if (!trabalho.imprime_qrcode) return;
  janela.pictqrcode() = Picture();
  const QString arquivo = imagem_qrcode(text::trim(janela.txtbarra()));
  if (!files::fileExists(arquivo)) return;
  janela.pictqrcode() = Picture::load(arquivo);
  figura_pack(janela.pictqrcode(), 49.5, 91, 42, 42);
}

// A volume of the range without its pack code (no entry, or a blank code) in a product that
// has codes would come out with neither QR code nor pack code: the whole job is refused, said
// once.
bool tem_codigos_dos_volumes(const JanelaPackTag& janela, const CodigosPack& codigos,
                             std::int16_t m_inicio, std::int16_t m_fim) {
  if (codigos.vazio()) return true;
  for (int i = m_inicio; i <= m_fim; ++i) {
    const auto codigo = codigos.codigo(chave_volume(i, janela.lblmax()));
    if (codigo && !codigo->isEmpty()) continue;
    msgBox(QStringLiteral("O volume ") + texto_volume(i, janela.lblmax(), m_fim) +
               QStringLiteral(" do produto ") + text::trim(janela.txtcodigo1()) +
               QStringLiteral(" não tem código de pack no arquivo do pedido. Nada foi impresso."),
           MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("ATENÇÃO!!!"));
    return false;
  }
  return true;
}

void moldura() {
  caixa_pack(2, 4, 2.4, 140);       // left edge
  caixa_pack(98.6, 4, 99, 140);     // right edge
  caixa_pack(2, 140, 46.3, 140);    // bottom line of the left column
  caixa_pack(2, 4, 99, 4.4);        // top edge
  caixa_pack(2, 19, 99, 19.4);      // under the destination
  caixa_pack(46, 19, 46.3, 49);     // between the order block and the campaign
  caixa_pack(2, 34, 46.3, 34.4);    // above the week
  caixa_pack(2, 48.4, 99, 49);      // above the supplier
  caixa_pack(2, 40, 46.3, 40.4);    // above the department
  caixa_pack(2, 64, 99, 64.4);      // above code and colour
  caixa_pack(46, 64, 46.3, 79.9);   // between code and colour
  caixa_pack(2, 79.9, 99, 80.3);    // above the description
  caixa_pack(2, 95, 99, 95.4);      // above the size grid and the QR code
  caixa_pack(2, 105, 46.3, 105.3);  // above the second grid line
  caixa_pack(2, 130, 46.3, 130.3);  // above the volume
  caixa_pack(2, 113, 46.3, 113.3);  // above the total
  caixa_pack(46, 95, 46.3, 140);    // between the left column and the QR code
  caixa_pack(2, 139.6, 99, 140);    // bottom edge
}

}  // namespace

void Novo_EtiPack(JanelaPackTag& janela, const QString& /*M_TIPO*/, QString& m_cd,
                  const QString& /*m_pedido*/, const QString& /*m_master*/,
                  const QString& /*m_fornecedor*/, const QString& /*m_descricao*/,
                  const QString& m_cor, QString& m_codigo, const QString& /*m_grade*/,
                  const QString& /*m_qte*/, const QString& m_total, std::int16_t m_inicio,
                  std::int16_t m_fim, const QString& /*m_semana*/) {
  const CodigosPack codigos(janela.lsteanpack(), janela.txtcodigo1());
  if (!tem_codigos_dos_volumes(janela, codigos, m_inicio, m_fim)) return;
  trabalho.imprime_qrcode = true;
  bool qrcodeFeito = false;
  resumeNext([&] { qrcodeFeito = Gera_QrCode(janela); });
  // One outcome for the whole job: every page whose pack code is not blank gets its picture,
  // or no page is printed.
  if (!qrcodeFeito || faltam_qrcodes(janela, m_inicio, m_fim)) {
    msgBox(QStringLiteral("Erro ao Gerar o QRcode"), MsgButtons::Ok, MsgIcon::Critical);
    return;
  }

  const DuasLinhas linhasCampanha = linhas_campanha(janela.txtcampanha());
  PrinterDevice& p = printers::current();
  trabalho.fonte_etiqueta = QStringLiteral("Franklin Gothic Medium");
  p.setFontName(trabalho.fonte_etiqueta);
  p.setScaleMode(ScaleMode::Millimeters);
  trabalho.deslocamento_x = trabalho.margem_pack_x - kRecuoMolduraX;
  trabalho.deslocamento_y = trabalho.margem_pack_y - kRecuoMolduraY;

  double tamanhoGrade1 = 0;
  double tamanhoGrade2 = 0;
  for (int i = m_inicio; i <= m_fim; ++i) {
    m_codigo = codigos.codigo(chave_volume(i, janela.lblmax())).value_or(QString());
    const QString volume = texto_volume(i, janela.lblmax(), m_fim);

    m_cd = janela.txtdestino1();
    fonte_arial(34, true);
    texto_centrado_pack(48, 2, m_cd);
    fonte_arial(16, false);
    texto_centrado_pack(20.5, 16.6, QStringLiteral("Pedido:"));
    fonte_arial(20, false);
    texto_centrado_pack(21.2, 22.8, janela.txtarquivo());
    fonte_arial(12, false);
    texto_centrado_pack(21.5, 31.7, QStringLiteral("Semana CD: ") + janela.txtsemana1());
    departamento(janela);
    campanha(linhasCampanha);
    inicio_promocao(janela);
    const QString fornecedor = text::trim(janela.txtfornecedor1()).left(kMaxCaracteres);
    fonte_arial_ajustada(fornecedor, kAjusteFornecedor, false);
    texto_centrado_pack(47.7, 50.5, fornecedor);
    fonte_arial(16, false);
    texto_centrado_pack(21.5, 62.6, QStringLiteral("Cód. Master:"));
    fonte_arial(22, true);
    texto_centrado_pack(20.5, 68.3, janela.txtcodigo1());
    fonte_arial(16, false);
    texto_centrado_pack(70, 62.6, QStringLiteral("Cor:"));
    fonte_arial(18, false);
    texto_centrado_pack(70, 68.8, m_cor);
    fonte_arial(16, false);
    texto_centrado_pack(48, 78, QStringLiteral("Descrição:"));
    const QString descricao = text::trim(janela.txtdescricao1()).left(kMaxCaracteres);
    fonte_arial_ajustada(descricao, kAjusteDescricao, false);
    texto_centrado_pack(47.5, 84.8, descricao);
    janela.txtbarra() = m_codigo;
    linha_grade(janela.txtgrade1(), 95, tamanhoGrade1);
    linha_grade(janela.txtgrade2(), 104, tamanhoGrade2);
    fonte_arial(12, false);
    texto_pack(5, 120, QStringLiteral("Total:"));
    total(m_total);
    const QString textoVolume = QStringLiteral("Volume: ") + volume;
    fonte_arial_ajustada(textoVolume, kAjusteVolume, false);
    texto_centrado_pack(21, 130, textoVolume);
    qrcode(janela);
    fonte_arial(12, false);
    texto_centrado_pack(70, 130, m_codigo);
    moldura();
    p.newPage();
  }
}
