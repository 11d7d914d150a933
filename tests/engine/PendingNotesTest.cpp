/*
 * Tests the queue that collects notes for a message. Notes are pushed, endOfIntake closes the
 * intake and sets the pending flag only if any note came in, and take copies the records into an
 * array of kCapacity, returns how many there were and empties the queue.
 */
#include "engine/PendingNotes.h"

#include <gtest/gtest.h>

using scorchwire::msg::NoteRecord;
using scorchwire::PendingNotes;

TEST(PendingNotes, RecordsFieldsInMessageOrder)
{
    PendingNotes notes;
    // push takes type, pitch, velocity and offset, in that order.
    notes.push(1, 60, 100, 7);
    notes.endOfIntake();
    ASSERT_TRUE(notes.pending());
    NoteRecord out[PendingNotes::kCapacity];
    ASSERT_EQ(notes.take(out), 1);
    EXPECT_EQ(out[0].type, 1);
    EXPECT_EQ(out[0].pitch, 60);
    EXPECT_EQ(out[0].sampleOffset, 7);
    EXPECT_EQ(out[0].velocity, 100);
    EXPECT_EQ(notes.count(), 0);
}

TEST(PendingNotes, ABurstOfMoreThan128KeepsOnlyTheNotesAfterTheWrap)
{
    PendingNotes notes;
    // 130 pushes wrap the count, so only pitches 128 and 129 remain to be taken.
    for (int i = 0; i < 130; ++i)
        notes.push(1, i, 64, 0);
    notes.endOfIntake();
    NoteRecord out[PendingNotes::kCapacity];
    ASSERT_EQ(notes.take(out), 2);
    EXPECT_EQ(out[0].pitch, 128);
    EXPECT_EQ(out[1].pitch, 129);
}

TEST(PendingNotes, NoFlagWithoutNotes)
{
    PendingNotes notes;
    notes.endOfIntake();
    EXPECT_FALSE(notes.pending());
}
