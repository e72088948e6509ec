#pragma once
// A tree for the naming check's own test: beside names the rule allows stand two it refuses.
namespace sorteval {
class frmEjemplo {
public:
    void Inicializo();
    void BtnSi_Click();
    void showTotals();
    void MuestroTotales();
};
struct ParsedUtf8Line {};
struct LineaLeida {};
} // namespace sorteval
