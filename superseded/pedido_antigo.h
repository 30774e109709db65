#pragma once
// The older way of opening an order: a file in the program folder named by the order number
// and a suffix of the label kind ("123a.txt", "123b.txt", "123_AC.txt"), read into the
// window's order list and product list, and the merging of an order's lines by item.

#include "janela_antiga.h"

#include <QString>
#include <QStringList>

// Names the older order file of txtarquivo and cmbtipo into nome_arquivo_pedido (blank for a
// blank order number or another kind) and says so when no such file is in the program folder.
void verifica_arquivo(JanelaAntiga& j);

// Read the file nome_arquivo_pedido names into List1 and cmb_referencia and select the first
// product. Box front: every data line, keyed description | colour | first 8 characters of the
// code. Accessory: the first line of each product, keyed description | colour | code. Data
// lines without the fields read are passed over and named in one message.
void carrega_pedido_frente(JanelaAntiga& j);
void carrega_pedido_acessorio(JanelaAntiga& j);

// Adds the file's data lines to `lista` (not emptied first) and merges them by their last 7
// characters: each group whose quantities add up to more than 0 becomes one line at the end,
// the sum (raised by `percentual` per cent when that is not blank) ";" the 7 characters.
// Lines whose quantity is not a whole number stay where they are, in no group. A percentage
// that is not a number is said so and leaves `lista` as it was.
void agrupa_itens(JanelaAntiga& j, QStringList& lista, const QString& percentual);

// The older file's path in the program folder; empty for a blank name or one that holds a
// folder separator, so no older routine reads outside the program folder.
QString caminho_arquivo_antigo(const QString& nome);
