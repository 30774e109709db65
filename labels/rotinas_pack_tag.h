#pragma once
// The carton label and the hang tags as the print layer calls them. They belong to the pack
// and tag routines, which read more of the main window than a product label does; the main
// window implements this by handing itself to them.

#include <QString>

#include <cstdint>

class RotinasPackTag {
 public:
  virtual ~RotinasPackTag() = default;

  // Carton labels of volumes m_inicio to m_fim, one page each, on the carton page the caller
  // set up. It may change m_cd and m_codigo. The caller ends the document.
  virtual void Novo_EtiPack(const QString& M_TIPO, QString& m_cd, const QString& m_pedido,
                            const QString& m_master, const QString& m_fornecedor,
                            const QString& m_descricao, const QString& m_cor, QString& m_codigo,
                            const QString& m_grade, const QString& m_qte, const QString& m_total,
                            std::int16_t m_inicio, std::int16_t m_fim, const QString& m_semana) = 0;

  // m_qte hang tags of one size, two across, following the column counter.
  virtual void Imprime_Tag(const QString& m_descricao, const QString& m_referencia,
                           const QString& m_codigo, const QString& m_codbar,
                           const QString& m_tamanho, std::int16_t m_qte, const QString& m_cor) = 0;

  // The header tags (order and company in both columns) that open a hang-tag job.
  virtual void Imprime_CabecalhoTag() = 0;
};
