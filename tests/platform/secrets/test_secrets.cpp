/*
 * Tests password storage, owner-only files and the passing of a password and token to a child
 * process, using real files, modes and pipes. The file tests each work in a temporary folder, and
 * check both what reads back and which permissions the result has. The hand-over tests put bytes
 * into a pipe and decode them from its read end, where closing the write end marks the end of the
 * input.
 */
#include "platform/secrets/handover.h"
#include "platform/secrets/passwordstore.h"
#include "platform/secrets/privatefile.h"

#include "tests/fixtures/app/testapplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace secrets;

namespace {

// The mask drops the file type and keeps the permission and special bits, so a regular file's
// 0100600 becomes 0600. If stat fails, the zeroed struct gives 0, which matches none of the
// expected modes.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

class PasswordStoreTest : public testing::Test
{
protected:
    // The fixture does not create the Velm folder, so the first write has to.
    QString path() const { return m_folder.filePath(QStringLiteral("Velm/logon.password")); }
    QTemporaryDir m_folder;
};

TEST_F(PasswordStoreTest, StoredPasswordReadsBackFromAnOwnerOnlyFile)
{
    PasswordStore store = PasswordStore::atFile(path());
    EXPECT_FALSE(store.read().has_value());
    // The first password has a non-ASCII letter and a line break, which a line-based file must
    // encode. The second is empty and must read back as a stored empty password, not as none.
    for (const QString &password : {QStringLiteral("s3cr\u00e9t\nwith line"), QString()}) {
        ASSERT_TRUE(store.write(password));
        EXPECT_EQ(modeOf(path()), mode_t(0600));
        ASSERT_TRUE(store.read().has_value());
        EXPECT_EQ(*store.read(), password);
    }
    store.clear();
    EXPECT_FALSE(store.read().has_value());
}

TEST_F(PasswordStoreTest, CorruptOrExposedStoreReadsAsNoPassword)
{
    PasswordStore store = PasswordStore::atFile(path());
    // The last two entries have the same payload line: one differs in the header's number, the
    // other lacks the final line break, as a file cut short would.
    const QList<QByteArray> corrupt{"", "garbage", "vtx-password 1\n!!notbase64!!\n", "vtx-password 2\nc2VjcmV0\n",
                                    "vtx-password 1\nc2VjcmV0"};
    for (const QByteArray &content : corrupt) {
        // Written as a private file, so that the content and not the mode is what makes the read
        // fail.
        ASSERT_TRUE(writePrivateFile(path(), content));
        EXPECT_FALSE(store.read().has_value()) << content.toStdString();
    }
    ASSERT_TRUE(store.write(QStringLiteral("secret")));
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    EXPECT_FALSE(store.read().has_value()) << "a store others can read is not trusted";
}

TEST_F(PasswordStoreTest, NamedStoreLivesInTheUserConfigFolder)
{
    // Must be set before the store is built, since its path is derived from this folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    PasswordStore store(QStringLiteral("VTXServer21-logon"));
    EXPECT_EQ(store.path(), m_folder.path() + QStringLiteral("/Velm/VTXServer21-logon.password"));
    ASSERT_TRUE(store.write(QStringLiteral("pw")));
    EXPECT_EQ(modeOf(m_folder.path() + QStringLiteral("/Velm")), mode_t(0700));
}

TEST(PrivateFileTest, CreateRefusesAnExistingFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("key"));
    EXPECT_TRUE(createPrivateFile(path, "first"));
    EXPECT_FALSE(createPrivateFile(path, "second"));
    EXPECT_EQ(readPrivateFile(path).value_or(QByteArray()), QByteArray("first"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "no temporary files left behind";
}

class HandOverTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(::pipe(m_pipe), 0); }
    void TearDown() override
    {
        ::close(m_pipe[0]);
        if (m_pipe[1] >= 0)
            ::close(m_pipe[1]);
    }
    // Closing the write end gives the reader an end of file after the bytes. Nothing reads during
    // the write, so the bytes must fit into the pipe's buffer or the call blocks.
    void writeAndClose(const QByteArray &bytes)
    {
        ASSERT_EQ(::write(m_pipe[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(m_pipe[1]);
        // Tells TearDown that this end is already closed, so that it is not closed twice.
        m_pipe[1] = -1;
    }
    int m_pipe[2] = {-1, -1};
};

TEST_F(HandOverTest, ParentWritesAndChildReadsPasswordAndToken)
{
    const auto app = vtxtest::MakeApplication("test_secrets");
    // A real child: `cat` echoes what it got on stdin, so the test sees the bytes
    // the parent sent and decodes them as a child would.
    QProcess child;
    child.start(QStringLiteral("cat"), {});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(writeHandOver(child, HandOver{QStringLiteral("pa:ss\nword"), QStringLiteral("id:secret")}));
    // cat exits only at the end of its input, so this also shows that writeHandOver closes the
    // child's standard input.
    ASSERT_TRUE(child.waitForFinished());
    writeAndClose(child.readAllStandardOutput());
    const auto handOver = readHandOverFrom(m_pipe[0], std::chrono::seconds(5));
    ASSERT_TRUE(handOver.has_value());
    EXPECT_EQ(handOver->password, QStringLiteral("pa:ss\nword"));
    EXPECT_EQ(handOver->token, QStringLiteral("id:secret"));
}

TEST_F(HandOverTest, IncompleteOrForeignInputIsNoHandOver)
{
    writeAndClose("vtx-handover 1\ncGFzcw==\n"); // the token line is missing
    EXPECT_FALSE(readHandOverFrom(m_pipe[0], std::chrono::seconds(5)).has_value());
}

TEST_F(HandOverTest, SilentParentTimesOut)
{
    // The write end stays open and nothing is written, so only the time limit can end this read.
    EXPECT_FALSE(readHandOverFrom(m_pipe[0], std::chrono::milliseconds(100)).has_value());
}

} // namespace
