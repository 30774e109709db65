#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The old hidden-label layout, 40 x 20 mm, two across: the reference, the EAN-13 with its
// digits as 1, 6 and 6, "COD: " with the code, the size in a small ruled frame and the
// description cut by characters into up to three lines. The banner "M" has its own form
// (an angle of rules by the reference, an open size frame); any other code the form with
// "Ref." and a closed frame. Changes none of its arguments; the caller sets up the page
// and ends the document. A code the barcode drawer refuses ends the call with its error.
void VoldImprime_Oculta_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                                const QString& m_descricao, const QString& m_referencia,
                                const QString& m_codigo, const QString& m_codbar,
                                const QString& m_tamanho, std::int16_t m_qte);
