#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The first hidden-label layout, 40 x 20 mm, two across: `m_qte` labels of one size, every
// text in the label font, the EAN-13 digits as 1, 6 and 6. Sets the caller's M_TIPO to "M";
// the label does not depend on it. The caller sets up the page and ends the document.
// A code the barcode drawer refuses ends the call with the drawer's error.
void V1_Imprime_Oculta_40_20_2(JanelaEtiquetas& janela, QString& M_TIPO, const QString& m_descricao,
                               const QString& m_referencia, const QString& m_codigo,
                               const QString& m_codbar, const QString& m_tamanho,
                               std::int16_t m_qte, const QString& m_cor);
