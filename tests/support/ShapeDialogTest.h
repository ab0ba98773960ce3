#pragma once
// The fixture of the field and shape dialog tests: the shape texts as the resource module,
// with the application object made.
#include "framework/ui/WindowHandle.h"
#include "support/LanguageScripts.h"

#include <gtest/gtest.h>

class ShapeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxEnsureGuiApplication());
        ASSERT_TRUE(m_language.Loaded()) << m_language.Error();
    }

private:
    LanguageScripts m_language{"framework.rc", "model2.rc", "shapes.rc"};
};
