// Holds the one instance of a window.
//
// touch() creates the window when it does not exist and runs its load step;
// only show() makes it visible, and showing an open window brings it to the
// front. A closed window is forgotten at once, so the next touch creates it
// afresh.
#pragma once

#include <QObject>
#include <QPointer>

class App;

template <typename T>
class FormSlot {
public:
    explicit FormSlot(App &app) : m_app(app) {}
    FormSlot(const FormSlot &) = delete;
    FormSlot &operator=(const FormSlot &) = delete;

    T &touch()
    {
        if (!m_form) {
            T *form = new T(m_app);
            m_form = form;
            QObject::connect(form, &T::discarded, form, [this, form] {
                if (m_form == form)
                    m_form = nullptr;
            });
            form->Form_Load();
        }
        return *m_form;
    }

    T &show()
    {
        T &form = touch();
        if (form.isVisible()) {
            form.raise();
            form.activateWindow();
        } else {
            form.show();
        }
        return form;
    }

    // The window when it exists; never creates it.
    T *get() const { return m_form.data(); }
    bool exists() const { return !m_form.isNull(); }

    // Closes the window, running its unload step.
    void unload()
    {
        if (T *form = m_form.data())
            form->close();
    }

    // Deletes the window without its unload step.
    void discard()
    {
        if (T *form = m_form.data()) {
            m_form = nullptr;
            delete form;
        }
    }

private:
    App &m_app;
    QPointer<T> m_form;
};
