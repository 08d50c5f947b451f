/*
 * Routes a list screen through its edit and delete screens and its first show. editar keeps the
 * list on a static stack for as long as its modal screen runs, so an insert reported through
 * gravado from inside nested edits reaches only the innermost list. Both editar and excluir open
 * the list again afterwards. excluir marks the row to land on before running the deletion and
 * forgets that mark if the deletion throws. abrirAoMostrar hangs a one-shot filter on the list's
 * parent that opens the list when the screen is first shown.
 */
#include "base/FluxoLista.h"
#include "base/Grade.h"

#include <QDialog>
#include <QEvent>
#include <QTableView>

#include <vector>

namespace FluxoLista {

namespace {

// The lists whose edit screens run now, the innermost last.
std::vector<TelaLista *> &emEdicao()
{
    static std::vector<TelaLista *> listas;
    return listas;
}

// The destructor pops the entry even when abrir throws, so the stack never keeps a list whose edit
// screen has closed; copying is deleted because a second pop would unbalance the stack.
struct EdicaoAberta {
    explicit EdicaoAberta(TelaLista *lista) { emEdicao().push_back(lista); }
    ~EdicaoAberta() { emEdicao().pop_back(); }
    EdicaoAberta(const EdicaoAberta &) = delete;
    EdicaoAberta &operator=(const EdicaoAberta &) = delete;
};

} // namespace

void gravado(const QVariant &chave)
{
    if (!emEdicao().empty())
        emEdicao().back()->lembrarGravado(chave.toString());
}

bool editar(TelaLista *lista, QString &op, Acao acao, const std::function<int()> &abrir)
{
    if (acao != Acao::Novo && lista->vazia())
        return false;
    switch (acao) {
    case Acao::Novo: op = QStringLiteral("I"); break;
    case Acao::Alterar:
        if (op != QLatin1String("V"))
            op = QStringLiteral("A");
        break;
    case Acao::Ver: op = QStringLiteral("V"); break;
    }
    int r = QDialog::Rejected;
    try {
        const EdicaoAberta edicao(lista);
        r = abrir();
    } catch (...) {
        lista->reabrir();
        throw;
    }
    // Any result but Accepted, such as Escape or Cancel, empties OP; the list is opened again in
    // both cases.
    if (r != QDialog::Accepted)
        op.clear();
    lista->reabrir();
    return true;
}

bool excluir(TelaLista *lista, const QString &pergunta, const std::function<void()> &apagar)
{
    if (lista->vazia() || !TelaLista::confirmar(pergunta))
        return false;
    lista->prepararExclusao();
    try {
        apagar();
    } catch (...) {
        // The deletion failed: the key and end flag that ReapontarGrid keeps are cleared, so the
        // next opening does not land on a row chosen for a deletion that never happened.
        ReapontarGridEsquecer();
        throw;
    }
    lista->reabrir();
    return true;
}

namespace {

class PrimeiraExibicao : public QObject {
public:
    PrimeiraExibicao(TelaLista *lista, QObject *tela) : QObject(tela), m_lista(lista) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show) {
            // Removing the filter and calling deleteLater make this run only on the first Show;
            // returning false lets the Show event still reach the screen.
            o->removeEventFilter(this);
            m_lista->reabrir();
            m_lista->grade()->setFocus();
            deleteLater();
        }
        return false;
    }

private:
    TelaLista *m_lista;
};

} // namespace

void abrirAoMostrar(TelaLista *lista)
{
    QObject *tela = lista->parent();
    tela->installEventFilter(new PrimeiraExibicao(lista, tela));
}

} // namespace FluxoLista
