#pragma once
// The second hang-tag layout, which the hang-tag test print uses when the settings key
// `rotacao` holds "1": the texts and barcode of the hang tag with a larger picture block.
// Despite its name it draws through the printer like the first one, unturned.

#include "janela_pack_tag.h"

#include <QString>

#include <cstdint>

// Same arguments, origins, column protocol and failure as Imprime_Tag; the composition
// picture 58 x 15 mm and pictogram rows 70 x 5 mm at PY - 1, PY + 4.5 and PY + 9.8.
void Imprime_TagZPL(JanelaPackTag& janela, const QString& m_descricao, const QString& m_referencia,
                    const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                    std::int16_t m_qte, const QString& m_cor);
