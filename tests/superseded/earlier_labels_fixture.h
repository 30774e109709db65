#pragma once
// What the tests of the earlier product-label layouts share beside the layout fixture.

#include "tests/labels/layout_fixture.h"

#include "labels/print_job_state.h"
#include "platform/units.h"

#include <cstdint>
#include <vector>

// The font the earlier layouts print in.
inline const QString kEdessa = QStringLiteral("Estrangelo Edessa");

// The texts of a job as printed, in drawing order.
inline std::vector<QString> impressos(const std::vector<PrintOp>& textos) {
  std::vector<QString> out;
  out.reserve(textos.size());
  for (const PrintOp& t : textos) out.push_back(t.text);
  return out;
}

// The arguments of an earlier hidden-label call, as the dispatcher passes them; the banner
// code and the description are each layout's own.
struct OcultaAntiga {
  QString M_TIPO;
  QString m_descricao;
  QString m_referencia = "045";
  QString m_codigo = "1234567045";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "38";
  std::int16_t m_qte = 2;
  QString m_cor = " PRETO ";
};

// The arguments of an earlier box-front call; the banner code is each layout's own.
struct FrenteAntiga {
  QString M_TIPO;
  QString m_descricao = "TENIS CASUAL COURO LEGITIMO";
  QString m_cor = " PRETO ";
  QString m_referencia = "045";
  QString m_codigo = "1234567045";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "38";
  QString m_preco = "129,90";
  std::int16_t m_qte = 2;
  QString m_promocao = " PROMO ";
  QString m_semana = " 23/B ";
};

// The earlier hidden labels, printed from the margins 3 and 45 mm across, 2 mm down.
class MargensOcultaAntigaTest : public LayoutTest {
 protected:
  void novo_trabalho() override {
    LayoutTest::novo_trabalho();
    trabalho.margem_oculta_col1 = 3;
    trabalho.margem_oculta_col2 = 45;
    trabalho.margem_oculta_topo = 2;
  }
};

// The earlier box fronts, printed from the margins 2 and 46 mm across, 1 mm down.
class MargensFrenteAntigaTest : public LayoutTest {
 protected:
  void novo_trabalho() override {
    LayoutTest::novo_trabalho();
    trabalho.margem_fc_col1 = 2;
    trabalho.margem_fc_col2 = 46;
    trabalho.margem_fc_topo = 1;
  }
};

// An earlier hidden-label layout that takes the colour.
template <auto Layout>
class OcultaAntigaTest : public MargensOcultaAntigaTest {
 protected:
  void imprime(OcultaAntiga& o) {
    Layout(janela, o.M_TIPO, o.m_descricao, o.m_referencia, o.m_codigo, o.m_codbar, o.m_tamanho,
           o.m_qte, o.m_cor);
  }
  // The description's two lines and the colour line, as printed, of one label of `o` whose
  // texts measure `mmPorCaractere` a character at `pontos`, the layout's measuring size.
  std::vector<QString> linhas(OcultaAntiga o, double pontos, double mmPorCaractere) {
    impressora().setWidthMetric([=](const FontState& f, const QString& s) {
      return f.sizePt == pontos ? units::mmToTwips(s.size() * mmPorCaractere) : 100.0;
    });
    o.m_qte = 1;
    imprime(o);
    const auto t = impressos(textos());
    return t.size() < 3 ? t : std::vector<QString>(t.end() - 3, t.end());
  }
};

// An earlier box-front layout without the banner's text.
template <auto Layout>
class FrenteAntigaTest : public MargensFrenteAntigaTest {
 protected:
  void imprime(FrenteAntiga& f) {
    Layout(janela, f.M_TIPO, f.m_descricao, f.m_cor, f.m_referencia, f.m_codigo, f.m_codbar,
           f.m_tamanho, f.m_preco, f.m_qte, f.m_promocao, f.m_semana);
  }
};
