/*
 * Checks a string builder whose buffer grows in whole chunks, counted in characters. Each test
 * makes its own builders, so no state passes between tests. Within a test the calls build on one
 * another, so an expected capacity or text depends on the steps above it.
 */
#include <gtest/gtest.h>

#include "core/cstringbuilder.h"

TEST(StringBuilder, NewObjectAndGrowthByChunks)
{
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), QString());

    sb.Append(QStringLiteral("x"));
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.Length(), 1);

    cStringBuilder big;
    big.Append(QString(20000, u'a'));
    // 20000 characters need three chunks of 8192, since two hold only 16384.
    EXPECT_EQ(big.Capacity(), 24576);
    EXPECT_EQ(big.toString(), QString(20000, u'a'));

    cStringBuilder small;
    small.setChunkSize(10);
    small.Append(QString(25, u'b'));
    EXPECT_EQ(small.Capacity(), 30);
    // An insert longer than the free part plus one chunk grows by several.
    small.Insert(3, QString(22, u'c'));
    // 25 + 22 = 47 characters, which chunks of 10 round up to 50.
    EXPECT_EQ(small.Capacity(), 50);
    EXPECT_EQ(small.toString(), QString(3, u'b') + QString(22, u'c') + QString(22, u'b'));

    // A chunk below one character would never reach the needed size.
    cStringBuilder zero;
    zero.setChunkSize(0);
    EXPECT_EQ(zero.ChunkSize(), 1);
    zero.Append(QStringLiteral("abc"));
    EXPECT_EQ(zero.toString(), QStringLiteral("abc"));
}

TEST(StringBuilder, TheStringClearAndHeapMinimize)
{
    cStringBuilder sb;
    sb.Append(QString(10000, u'a'));
    ASSERT_EQ(sb.Capacity(), 16384);
    sb.TheString(QStringLiteral("xyz"));
    // A shorter text reuses the buffer; the null string below releases it.
    EXPECT_EQ(sb.Capacity(), 16384);
    EXPECT_EQ(sb.toString(), QStringLiteral("xyz"));
    sb.TheString(QString());
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.Length(), 0);

    sb.Append(QString(20000, u'a'));
    ASSERT_EQ(sb.Capacity(), 3 * 8192);
    sb.Remove(1, 19999);
    sb.HeapMinimize();
    // One character is left, so the three chunks shrink to one, not to the exact length.
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), QStringLiteral("a"));

    sb.setChunkSize(100);
    sb.Clear();
    EXPECT_EQ(sb.Capacity(), 0);
    // Clear frees the buffer but keeps the configured chunk size.
    EXPECT_EQ(sb.ChunkSize(), 100);
}

TEST(StringBuilder, InsertRemoveAndOutOfRange)
{
    cStringBuilder sb;
    sb.Append(QStringLiteral("abc"));
    EXPECT_TRUE(sb.Insert(3, QStringLiteral("d")));   // at Length appends
    EXPECT_TRUE(sb.Insert(0, QStringLiteral(">")));
    EXPECT_EQ(sb.toString(), QStringLiteral(">abcd"));
    EXPECT_FALSE(sb.Insert(6, QStringLiteral("x")));  // Length + 1
    EXPECT_FALSE(sb.Insert(-1, QStringLiteral("x")));
    // 2 + 4 passes the length of 5: the call is refused whole, not cut to fit.
    EXPECT_FALSE(sb.Remove(2, 4));
    EXPECT_FALSE(sb.Remove(-1, 1));
    EXPECT_EQ(sb.toString(), QStringLiteral(">abcd"));
    EXPECT_TRUE(sb.Remove(1, 2));
    EXPECT_EQ(sb.toString(), QStringLiteral(">cd"));
    const int cap = sb.Capacity();
    EXPECT_TRUE(sb.Remove(0, sb.Length()));
    EXPECT_EQ(sb.toString(), QString());
    // Removing all the text keeps the buffer; only the length drops.
    EXPECT_EQ(sb.Capacity(), cap);
}

TEST(StringBuilder, FindAndAppendNL)
{
    cStringBuilder sb;
    sb.Append(QStringLiteral("ab"));
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(sb.Find(QStringLiteral("b")), 2);
    EXPECT_EQ(sb.Find(QStringLiteral("c")), 0);
    // A third argument of 1 ignores case, and 0 compares it exactly.
    EXPECT_EQ(sb.Find(QStringLiteral("B"), 0, 1), 2);
    EXPECT_EQ(sb.Find(QStringLiteral("B"), 0, 0), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("b"), 0), 2);
    // The only "a" lies before the start position.
    EXPECT_EQ(sb.Find(QStringLiteral("a"), 2), 0);
    // The blank part of the buffer is not searched.
    EXPECT_EQ(sb.Find(QStringLiteral("b ")), 0);

    cStringBuilder nl;
    nl.AppendNL(QStringLiteral("x"));
    EXPECT_EQ(nl.toString(), QStringLiteral("x\r\n"));
}
