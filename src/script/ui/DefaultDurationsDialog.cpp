/*
 * Builds the form for the default durations and stores what the user confirms. The constructor
 * loads the values, lays out the boxes from a table and files each box in m_spins under its
 * DefaultDurations index. Once the base class has checked the boxes on OK, ReadFields goes through
 * the same indexes to read them back and save them.
 */
#include "script/ui/DefaultDurationsDialog.h"

#include "base/ui/SpinEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace D = DefaultDurations;

namespace {

struct DurationRow {
    const char* label;
    int index;
};

struct DurationGroup {
    const char* title;
    // Refers to an array that lives as long as the groups table in the constructor; a
    // DurationGroup copied out of there would point at rows that are gone.
    std::initializer_list<DurationRow> rows;
};

} // namespace

DefaultDurationsDialog::DefaultDurationsDialog(Profile& profile, const DurationSettings& current, QWidget* parent)
    : SettingsDialog(tr("Define Default Durations"), parent), m_profile(profile),
      m_durations(LoadDurationSettings(profile, current))
{
    const DurationGroup groups[] = {
        {"Image", {{"&Picture:", D::Picture}, {"&Color:", D::Color}}},
        {"Fade", {{"&In:", D::FadeIn}, {"&Out:", D::FadeOut}, {"&Cross:", D::CrossFade}}},
        {"Wipe and Push",
         {{"&Right:", D::WipeRight}, {"&Left:", D::WipeLeft}, {"&Up:", D::WipeUp}, {"&Down:", D::WipeDown}}},
    };
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    for (const DurationGroup& group : groups) {
        auto* box = new QGroupBox(tr(group.title), this);
        auto* form = new QFormLayout(box);
        for (const DurationRow& row : group.rows)
            AddDuration(*form, tr(row.label), row.index);
        // Image and Fade stand one above the other, Wipe and Push beside them.
        if (group.rows.size() == 4)
            columns->addWidget(box, 0, Qt::AlignTop);
        else
            left->addWidget(box);
    }
    // The loop has already put the four-row box into columns, so the other two go in at position 0
    // to stand left of it.
    columns->insertLayout(0, left);
    auto* animate = new QFormLayout;
    AddDuration(*animate, tr("&Animate:"), D::Animate);
    auto* animateRow = new QHBoxLayout;
    animateRow->addLayout(animate);
    animateRow->addStretch();
    auto* body = new QVBoxLayout;
    body->addLayout(columns);
    body->addLayout(animateRow);
    SetBody(body);
    m_spins[D::Picture]->setFocus();
}

SpinEdit* DefaultDurationsDialog::AddDuration(QFormLayout& form, const QString& label, int index)
{
    SpinEdit* spin = AddSpin(form, label, QString::fromLatin1(D::kEntries[index].key), m_durations[index], kMinimum,
                             kMaximum, kStep);
    // ReadFields dereferences m_spins for every index below D::Count, so an index never passed to
    // this method would leave a null pointer there.
    m_spins[index] = spin;
    return spin;
}

void DefaultDurationsDialog::ReadFields()
{
    for (int i = 0; i < D::Count; ++i)
        m_durations[i] = SpinValue(*m_spins[i]);
    SaveDurationSettings(m_profile, m_durations);
}
