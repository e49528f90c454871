// The framework's exceptions and run-time classes: the static memory exception, heap
// exceptions freed by Delete, their messages, IsKindOf along the class chain, and the
// new-handler that turns a failed allocation into CMemoryException.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace {

template <typename F>
CException* Caught(F f) {
    try {
        f();
    } catch (CException* e) {
        return e;
    }
    return nullptr;
}

TEST(Exceptions, MemoryExceptionIsOneStaticObjectThatDeleteKeeps) {
    CException* first = Caught([] { AfxThrowMemoryException(); });
    ASSERT_NE(first, nullptr);
    first->Delete();  // must not free it
    CException* second = Caught([] { AfxThrowMemoryException(); });
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    EXPECT_FALSE(second->m_bAutoDelete);
}

TEST(Exceptions, EachThrowerRaisesItsClassWithItsMessage) {
    struct Case {
        void (*thrower)();
        CRuntimeClass* runtimeClass;
        const char16_t* message;
    } cases[] = {
        {AfxThrowInvalidArgException, RUNTIME_CLASS(CInvalidArgException),
         u"Encountered an improper argument."},
        {AfxThrowNotSupportedException, RUNTIME_CLASS(CNotSupportedException),
         u"An unsupported operation was attempted."},
        {AfxThrowUserException, RUNTIME_CLASS(CUserException), u"The operation was stopped."},
        {AfxThrowResourceException, RUNTIME_CLASS(CResourceException),
         u"A required resource was unavailable."},
    };
    for (const Case& c : cases) {
        CException* e = Caught(c.thrower);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetRuntimeClass(), c.runtimeClass);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CSimpleException)));
        EXPECT_TRUE(e->m_bAutoDelete);
        WCHAR buffer[64];
        UINT help = 99;
        EXPECT_TRUE(e->GetErrorMessage(buffer, 64, &help));
        EXPECT_EQ(std::u16string(buffer), c.message);
        EXPECT_EQ(help, 0u);
        EXPECT_TRUE(e->GetErrorMessage(buffer, 5));  // cut and terminated
        EXPECT_EQ(std::u16string(buffer), std::u16string(c.message).substr(0, 4));
        EXPECT_FALSE(e->GetErrorMessage(nullptr, 10));
        e->Delete();  // the leak checker of the sanitizer build sees a missing delete
    }
    CException* e = Caught(AfxThrowInvalidArgException);
    EXPECT_EQ(static_cast<CInvalidArgException*>(e)->GetHResult(),
              static_cast<HRESULT>(0x80070057));
    e->Delete();
}

TEST(Exceptions, ReportErrorWritesTheMessageToTheErrorStream) {
    CException* e = Caught(AfxThrowNotSupportedException);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(e->ReportError(), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "An unsupported operation was attempted.\n");
    e->Delete();
}

TEST(Exceptions, TheNewHandlerRaisesTheMemoryException) {
    std::new_handler handler = std::get_new_handler();
    ASSERT_NE(handler, nullptr);
    CException* e = Caught(handler);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
}

// GCC names the address sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_ADDRESS_SANITIZER 1
#endif
#endif

#if !defined(TEST_ADDRESS_SANITIZER)
// The sanitizer's allocator aborts on impossible sizes instead of failing them, so this
// runs in the normal build only.
TEST(Exceptions, AFailedAllocationRaisesTheMemoryException) {
    const size_t impossible = SIZE_MAX / 4;
    CException* e = Caught([&] {
        std::vector<char> v;
        v.reserve(impossible);
    });
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    volatile size_t size = impossible;
    // Kept in a volatile pointer: a new/delete pair with nothing between may be left out.
    static char* volatile block = nullptr;
    CException* second = Caught([&] {
        block = new char[size];
        delete[] block;
    });
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second != nullptr && second->IsKindOf(RUNTIME_CLASS(CMemoryException)));
}
#endif

class CNamedThing : public CObject {
    DECLARE_DYNAMIC(CNamedThing)
};
IMPLEMENT_DYNAMIC(CNamedThing, CObject)

class CCreatable : public CNamedThing {
    DECLARE_DYNCREATE(CCreatable)
};
IMPLEMENT_DYNCREATE(CCreatable, CNamedThing)

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain) {
    CEdit edit;
    CButton button;
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(edit.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_FALSE(edit.IsKindOf(nullptr));
    EXPECT_EQ(DYNAMIC_DOWNCAST(CEdit, &edit), &edit);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CEdit, &button), nullptr);
    EXPECT_STREQ(RUNTIME_CLASS(CNamedThing)->m_lpszClassName, "CNamedThing");
    EXPECT_EQ(RUNTIME_CLASS(CNamedThing)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CNamedThing)->CreateObject(), nullptr);  // not creatable by name
    EXPECT_EQ(CRuntimeClass::FromName("CNamedThing"), RUNTIME_CLASS(CNamedThing));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    CObject* made = CRuntimeClass::FromName("CCreatable")->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CNamedThing)));
    delete made;
}

}  // namespace
