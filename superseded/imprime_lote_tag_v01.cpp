#include "imprime_lote_tag_v01.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "pack_tag/corpo_tag.h"
#include "pack_tag/linhas_tag.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

const QString kCodigoMaster = QStringLiteral("Erro - 1012 - Código Master - Contate Suporte ");
const QString kSecaoMargens = QStringLiteral("MargemOcultaZebra");
const QString kOrigem = QStringLiteral("imprime_lote_tag_v01");
constexpr std::int32_t kTipoIncompativel = 13;
constexpr std::int32_t kEstouro = 6;
constexpr double kPontosTag = 7;

// One margin key; its built-in value when blank or no number.
float margem(const QString& arquivo, const char* chave, float padrao) {
  const QString valor = le_ini(arquivo, kSecaoMargens, QString::fromLatin1(chave), QString());
  const auto numero = text::parseDecimal(valor);
  return numero ? static_cast<float>(*numero) : padrao;
}

// Two tags per pair, a half pair rounded to the even count. Raises the runtime's errors for
// a quantity that is no number or a count past 16 bits.
std::int16_t tags_do_tamanho(const QString& quantidade) {
  const auto pares = text::parseDecimal(quantidade);
  if (!pares) throw AppError(kTipoIncompativel, kOrigem, QStringLiteral("Type mismatch"));
  const auto tags = text::toInt16(*pares * 2);
  if (!tags) throw AppError(kEstouro, kOrigem, QStringLiteral("Overflow"));
  return *tags;
}

// The sizes of the grid in order. False when a size without codes stopped the job.
bool imprime_tamanhos(JanelaImpressao& janela, JanelaPackTag& desenho, const MargensTagV01& margens,
                      const QString& bandeira) {
  for (int i = 0; i < kTamanhosGrade; ++i) {
    if (text::isBlank(janela.txtnumero(i))) continue;
    janela.ret_codcomplemento(janela.Label7(i));
    if (text::isBlank(janela.lblmaster()) || text::isBlank(janela.lblbarra())) {
      msgBox(kCodigoMaster);
      return false;
    }
    Imprime_Tag_v01(desenho, margens, bandeira, text::trim(janela.txtdescricao()),
                    janela.txtcodigo().right(3), janela.lblmaster(), janela.lblbarra(),
                    janela.Label7(i), tags_do_tamanho(janela.txtnumero(i)), janela.txtcor());
  }
  return true;
}

}  // namespace

MargensTagV01 le_margens_tag_v01() {
  MargensTagV01 m;
  const QString arquivo = caminho_arquivo_ini();
  if (!files::fileExists(arquivo)) return m;
  m.col1 = margem(arquivo, "Margem_ocultaTag1", m.col1);
  m.col2 = margem(arquivo, "Margem_ocultaTag11", m.col2);
  m.topo = margem(arquivo, "Margem_ocultaTag2", m.topo);
  return m;
}

void imprime_lote_tag_v01(JanelaImpressao& janela, JanelaPackTag& desenho) {
  trabalho.coluna_atual = 1;
  const MargensTagV01 margens = le_margens_tag_v01();
  // The hidden labels' page: 9000 by 1200 twips, in millimetres, in the label font.
  if (!prepara_pagina(janela, kTipoOculta)) return;
  const QString bandeira =
      janela.bandeiraLoja().startsWith(u'M') ? QStringLiteral("M") : QStringLiteral("Z");
  try {
    imprime_tamanhos(janela, desenho, margens, bandeira);
  } catch (...) {
    // The tags drawn so far go to the printer, and the printer the operator left as the
    // default is the current one again, whatever stopped the job.
    resumeNext([&] { encerra_impressao(janela); });
    throw;
  }
  encerra_impressao(janela);
}

void Imprime_Tag_v01(JanelaPackTag& janela, const MargensTagV01& margens, const QString& M_TIPO,
                     const QString& m_descricao, const QString& m_referencia,
                     const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                     std::int16_t m_qte, const QString& m_cor) {
  PrinterDevice& p = printers::current();
  trabalho.fonte_etiqueta = QStringLiteral("Franklin Gothic Medium");
  p.setFontName(trabalho.fonte_etiqueta);
  p.setFontSize(kPontosTag);
  const LinhasTag linhas = divide_descricao_tag(m_descricao, m_cor);
  const bool temTamanho = !text::isBlank(m_tamanho);

  for (int i = 1; i <= m_qte; ++i) {
    const bool primeira = trabalho.coluna_atual == 1;
    const OrigemTag o{primeira ? margens.col1 + 2.3 : margens.col2 + 5.0, margens.topo, 0, 0};
    p.setFontSize(kPontosTag);
    ++trabalho.coluna_atual;
    referencia_tag(o, m_referencia);
    codigo_barras_tag(janela, o, m_codbar);
    codigo_produto_tag(o, m_codigo);
    digitos_tag(o, janela.txtbarra());
    if (temTamanho) tamanho_tag(o, m_tamanho);
    // Marbeta tags keep their lines without a size; the others then carry neither.
    if (temTamanho || M_TIPO == QStringLiteral("M")) linhas_tag(o, linhas);
    fecha_coluna();
  }
}
