#pragma once

#include <QListView>

// The ladder drawn: point A's line on the left, B's on the right, each row an arrow between them
// labelled with the unit's kind and fields, a discarded unit crossed at its receiver, a state
// change or an indication written beside its point. A list view of uniform rows: it draws only
// the rows in sight, and a screen reader reads it as a list of sentences.
namespace stand {

class LadderView : public QListView
{
    Q_OBJECT
public:
    explicit LadderView(QWidget* parent = nullptr);

    static constexpr int kRowHeight = 22;
    // Keeps the last row in sight as rows come, unless the student has scrolled back.
    void FollowEnd();
    bool following() const { return m_following; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The scroll range follows the rows' layout, which comes after their insertion.
    void updateGeometries() override;
    void reset() override;

private:
    bool m_following = true;
};

} // namespace stand
