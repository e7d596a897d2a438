package org.velk.game;

/** The test host's cross-promotion app wall. */
public final class AppWall_SDK {
    private AppWall_SDK() {}

    // The host that tests a missing method is built without what lies between the markers.
    // lacking:begin
    public static int getNum() {
        TestHost.record("AppWall_SDK.getNum");
        return TestHost.appWallCount;
    }
    // lacking:end

    public static void IntentActivity() {
        TestHost.record("AppWall_SDK.IntentActivity");
    }
}
